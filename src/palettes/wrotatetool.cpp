#include "palettes/wrotatetool.h"

#include "canvas/int64math.h"
#include "widgets/numbers.h"

#include <QLabel>
#include <QSlider>

namespace {
// Turns null by itself when the window is destroyed, which is how existing() comes to return
// nullptr.
QPointer<ToolWindow> theWindow;
}

wRotateTool *wRotateTool::instance()
{
    return singleInstance<wRotateTool>(theWindow);
}

wRotateTool *wRotateTool::existing()
{
    return static_cast<wRotateTool *>(theWindow.data());
}

wRotateTool::wRotateTool() : ToolWindow(ToolWindowRecord::Rotate, QStringLiteral("Rotate"), 274, 72, 200)
{
    mSlider1 = makeSlider(0, 63, 0, 1, 1);
    place(mSlider1, {20, 33, 234, 24}, Qt::TopEdge | Qt::LeftEdge);

    mLabel1 = makeLabel(QStringLiteral("Rotate Object"));
    place(mLabel1, {20, 6, 100, 24}, Qt::TopEdge | Qt::LeftEdge);

    connect(mSlider1, &QSlider::valueChanged, this, &wRotateTool::Slider1_ValueChanged);
}

// The slider's own Open and Close steps keep the window's open flag.
void wRotateTool::ControlsOpen()
{
    Slider1_Open();
}

void wRotateTool::ControlsClose()
{
    Slider1_Close();
}

void wRotateTool::Slider1_Open()
{
    setOpenFlag(true);
    // isReady stays set: when the slider moves, its value is written back.
    if (CanvasObjectRef selected = selectedObject())
        mSlider1->setValue(Numbers::clampToInt(Int64Math::truncate(selected->rotation * 10)));
}

void wRotateTool::Slider1_Close()
{
    setOpenFlag(false);
}

// The division is in floating point, so slider value 15 becomes 1.5 and not 1.
void wRotateTool::Slider1_ValueChanged(int value)
{
    // Only the rotation is written; diffAngle is left alone.
    writeIntoSelected(isReady, &CanvasObject::rotation, value / 10.0);
}

void wRotateTool::setRotation(int64_t value)
{
    // mRotation keeps the value as given while the slider stops at its range: after
    // setRotation(70), rotation() is 70 and the slider shows 63.
    showGuarded(isReady, [&] {
        mRotation = value;
        mSlider1->setValue(Numbers::clampToInt(value));
    });
}

void wRotateTool::NewDocument()
{
    mSlider1->setValue(0);
}
