#pragma once
// The Grid tool window: shows or hides the grid, sets the grid size and its
// lateral position on the canvas, and the three lengths the gate and slalom
// guide circles are drawn with (grid division, gate and slalom widths).
// Its handlers write every value into Globals; the sliders and the Show Grid
// box also update the canvas.  A change the user makes in any of them marks
// the map changed; the window's own loading of values does not.

#include "palettes/toolwindow.h"

class QCheckBox;
class QFrame;
class QLabel;
class QSlider;
class LimitedLineEdit;
class UpDownArrows;

class wGrid : public ToolWindow
{
    Q_OBJECT

public:
    // The open Grid window; opens a fresh one when it is closed.
    static wGrid *instance();
    // The open Grid window, or nullptr; never opens one.
    static wGrid *existing();

    QSlider *slGridSize() const { return mSlGridSize; }
    QCheckBox *dbGrid() const { return mDbGrid; }
    QSlider *slGridHorzontal() const { return mSlGridHorzontal; }
    QLabel *lbGridSize() const { return mLbGridSize; }
    QLabel *lbGridWidth() const { return mLbGridWidth; }
    QLabel *lbGridWidth1() const { return mLbGridWidth1; }
    LimitedLineEdit *tfGateDivWidth() const { return mTfGateDivWidth; }
    UpDownArrows *uGateWidth() const { return mUGateWidth; }
    QLabel *lbGridWidth2() const { return mLbGridWidth2; }
    LimitedLineEdit *tfGateWidth() const { return mTfGateWidth; }
    UpDownArrows *uGridDiv() const { return mUGridDiv; }
    QFrame *Separator1() const { return mSeparator1; }
    QLabel *lbGridWidth3() const { return mLbGridWidth3; }
    UpDownArrows *uSlalomWidth() const { return mUSlalomWidth; }
    LimitedLineEdit *tfSlalomWidth() const { return mTfSlalomWidth; }

    // Puts the settings from Globals into the controls.
    void DocumentOpen() override;
    // Puts the controls to the values of a new map.
    void NewDocument() override;

private:
    friend class ToolWindow;
    wGrid();
    void CreateControls();
    void ConnectHandlers();
    void ListenToGridSettings();

    void slGridSize_ValueChanged(int value);
    void dbGrid_Action(bool checked);
    void slGridHorzontal_ValueChanged(int value);
    void tfGateDivWidth_TextChange(const QString &text);
    void uGateWidth_Down();
    void uGateWidth_Up();
    void tfGateWidth_TextChange(const QString &text);
    void uGridDiv_Down();
    void uGridDiv_Up();
    void uSlalomWidth_Down();
    void uSlalomWidth_Up();
    void tfSlalomWidth_TextChange(const QString &text);

    void AttachSettings() override;
    void DetachSettings() override;

    QSlider *mSlGridSize = nullptr;
    QCheckBox *mDbGrid = nullptr;
    QSlider *mSlGridHorzontal = nullptr;
    QLabel *mLbGridSize = nullptr;
    QLabel *mLbGridWidth = nullptr;
    QLabel *mLbGridWidth1 = nullptr;
    LimitedLineEdit *mTfGateDivWidth = nullptr;
    UpDownArrows *mUGateWidth = nullptr;
    QLabel *mLbGridWidth2 = nullptr;
    LimitedLineEdit *mTfGateWidth = nullptr;
    UpDownArrows *mUGridDiv = nullptr;
    QFrame *mSeparator1 = nullptr;
    QLabel *mLbGridWidth3 = nullptr;
    UpDownArrows *mUSlalomWidth = nullptr;
    LimitedLineEdit *mTfSlalomWidth = nullptr;
};
