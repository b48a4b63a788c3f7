#pragma once
// The Object Size tool window: three sliders that set, in per cent of the
// built-in pictures, the size of every cone, every pointer cone and every
// direction arrow on the canvas at once.

#include "palettes/toolwindow.h"

class QLabel;
class QSlider;

class wObjectSize : public ToolWindow
{
    Q_OBJECT

public:
    // The open Object Size window; opens a fresh one when it is closed.
    static wObjectSize *instance();
    // The open Object Size window, or nullptr; never opens one.
    static wObjectSize *existing();

    QSlider *slConeSize() const { return mSlConeSize; }
    QSlider *slPointerSize() const { return mSlPointerSize; }
    QSlider *slDirectionalSize() const { return mSlDirectionalSize; }
    QLabel *Label1() const { return mLabel1; }
    QLabel *Label2() const { return mLabel2; }
    QLabel *Label3() const { return mLabel3; }

    // Puts the size settings from Globals into the sliders.  Opening does
    // not run it: a fresh window shows 100 on every slider.
    void DocumentOpen() override;
    // Puts the sliders to the sizes of a new map.
    void NewDocument() override;

private:
    friend class ToolWindow;
    wObjectSize();

    void resizeKind(void (ObjectContainerCanvas::*resizeAll)(int64_t), int64_t &setting, int value);
    void slConeSize_ValueChanged(int value);
    void slPointerSize_ValueChanged(int value);
    void slDirectionalSize_ValueChanged(int value);

    QSlider *mSlConeSize = nullptr;
    QSlider *mSlPointerSize = nullptr;
    QSlider *mSlDirectionalSize = nullptr;
    QLabel *mLabel1 = nullptr;
    QLabel *mLabel2 = nullptr;
    QLabel *mLabel3 = nullptr;
};
