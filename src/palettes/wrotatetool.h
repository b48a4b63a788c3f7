#pragma once
// The Rotate tool window: sets the rotation of the object selected on the
// canvas with a slider in tenths of a radian, 0 to 63 (just over one turn).
// A click on an object shows its rotation here through `rotation`, which
// does not write it back.

#include "palettes/toolwindow.h"

class QLabel;
class QSlider;

class wRotateTool : public ToolWindow
{
    Q_OBJECT

public:
    // The open Rotate window; opens a fresh one when it is closed.
    static wRotateTool *instance();
    // The open Rotate window, or nullptr; never opens one.
    static wRotateTool *existing();

    QLabel *Label1() const { return mLabel1; }
    QSlider *Slider1() const { return mSlider1; }

    // Shows a rotation (tenths of a radian) without writing it into the
    // selected object.
    int64_t rotation() const { return mRotation; }
    void setRotation(int64_t value);

    void NewDocument() override;

    // False only while setRotation moves the slider.
    bool isReady = true;

private:
    friend class ToolWindow;
    wRotateTool();

    void Slider1_ValueChanged(int value);
    void Slider1_Open();
    void Slider1_Close();
    void ControlsOpen() override;
    void ControlsClose() override;

    int64_t mRotation = 0;
    QSlider *mSlider1 = nullptr;
    QLabel *mLabel1 = nullptr;
};
