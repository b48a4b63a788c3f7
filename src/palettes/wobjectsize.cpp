#include "palettes/wobjectsize.h"

#include "canvas/objectcontainercanvas.h"
#include "shell/globals.h"
#include "widgets/numbers.h"

#include <QLabel>
#include <QSlider>

namespace {

QPointer<ToolWindow> theWindow;

} // namespace

wObjectSize *wObjectSize::instance()
{
    return singleInstance<wObjectSize>(theWindow);
}

wObjectSize *wObjectSize::existing()
{
    return static_cast<wObjectSize *>(theWindow.data());
}

wObjectSize::wObjectSize() : ToolWindow(ToolWindowRecord::ObjectSize, QStringLiteral("Object Size"), 274, 181, 200)
{
    mSlConeSize = makeSlider(10, 100, 100, 10, 1);
    place(mSlConeSize, {20, 36, 234, 24}, Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge);
    mSlPointerSize = makeSlider(10, 100, 100, 10, 1);
    place(mSlPointerSize, {20, 93, 234, 24}, Qt::LeftEdge | Qt::TopEdge);
    mSlDirectionalSize = makeSlider(10, 100, 100, 10, 1);
    place(mSlDirectionalSize, {20, 149, 234, 24}, Qt::LeftEdge | Qt::TopEdge);
    mLabel1 = makeLabel(QStringLiteral("Cones"));
    place(mLabel1, {20, 10, 100, 20}, Qt::LeftEdge | Qt::TopEdge);
    mLabel2 = makeLabel(QStringLiteral("Pointers"));
    place(mLabel2, {20, 67, 100, 20}, Qt::LeftEdge | Qt::TopEdge);
    mLabel3 = makeLabel(QStringLiteral("Directional Arrows"));
    // Wider than the other two, so the whole text shows; it still ends
    // inside the window at its narrowest.
    place(mLabel3, {20, 124, 160, 20}, Qt::LeftEdge | Qt::TopEdge);

    // Attached after the design value 100, so building starts no rescaling.
    connect(mSlConeSize, &QSlider::valueChanged, this, &wObjectSize::slConeSize_ValueChanged);
    connect(mSlPointerSize, &QSlider::valueChanged, this, &wObjectSize::slPointerSize_ValueChanged);
    connect(mSlDirectionalSize, &QSlider::valueChanged, this, &wObjectSize::slDirectionalSize_ValueChanged);
}

// One kind's handler: rescale that kind on the canvas, repaint, keep the
// size, mark the map changed.  It runs for every change, also when code
// sets the slider; only the user's changes mark the map.
void wObjectSize::resizeKind(void (ObjectContainerCanvas::*resizeAll)(int64_t), int64_t &setting, int value)
{
    if (ObjectContainerCanvas *map = canvas())
        (map->*resizeAll)(value);
    repaintCanvas();
    setting = value;
    markChangedByUser();
}

void wObjectSize::slConeSize_ValueChanged(int value)
{
    resizeKind(&ObjectContainerCanvas::ResizeAllCones, Globals::ConeSize, value);
}

void wObjectSize::slPointerSize_ValueChanged(int value)
{
    resizeKind(&ObjectContainerCanvas::ResizeAllPointers, Globals::PointerSize, value);
}

void wObjectSize::slDirectionalSize_ValueChanged(int value)
{
    resizeKind(&ObjectContainerCanvas::ResizeAllDirectionals, Globals::DirectionalSize, value);
}

void wObjectSize::DocumentOpen()
{
    settingFromCode([this] {
        mSlConeSize->setValue(Numbers::clampToInt(Globals::ConeSize));
        mSlDirectionalSize->setValue(Numbers::clampToInt(Globals::DirectionalSize));
        mSlPointerSize->setValue(Numbers::clampToInt(Globals::PointerSize));
    });
}

void wObjectSize::NewDocument()
{
    settingFromCode([this] {
        mSlConeSize->setValue(100);
        mSlDirectionalSize->setValue(100);
        mSlPointerSize->setValue(100);
    });
}

