/*
 * Runs the life of a tool window from its first show to its close, driven by the steps listed in
 * its record. Opening and closing walk those lists to set the open flag, attach or detach settings
 * and restore or store the geometry. In between, each resize lays the placed controls out anew
 * from their design rectangles. Canvas, selection and changed mark are looked up in the current
 * palette host at every call, so the helpers do nothing, or return an empty result, when the host
 * has none.
 */
#include "palettes/toolwindow.h"

#include "canvas/objectcontainercanvas.h"
#include "palettes/palettehost.h"
#include "platform/windowhints.h"
#include "platform/windowplacement.h"

#include <QCloseEvent>
#include <QLabel>
#include <QSlider>
#include <algorithm>

namespace {

// Stored geometry comes from the preference file; keep it on a screen-sized
// scale before handing it to the window system.
int screenScale(int64_t value)
{
    // Clamped while still 64 bits wide, since a plain cast could wrap: 5000000000 becomes 32000.
    return int(std::clamp<int64_t>(value, -32000, 32000));
}

} // namespace

// The record is held by reference and written to later, so it must outlive the window. Minimum and
// maximum height are both designHeight, which leaves only the width free.
ToolWindow::ToolWindow(const ToolWindowRecord &record, const QString &title, int designWidth, int designHeight,
                       int minimumWidth)
    : QWidget(PaletteHost::current().parentWindow,
              Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      mRecord(record), mDesignSize(designWidth, designHeight)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(title);
    setMinimumSize(minimumWidth, designHeight);
    setMaximumSize(designWidth, designHeight);
    resize(designWidth, designHeight);
}

void ToolWindow::setVisible(bool visible)
{
    if (visible && !isVisible())
        WindowHints::announce(this);
    QWidget::setVisible(visible);
}

void ToolWindow::place(QWidget *control, const QRect &design, Qt::Edges anchors)
{
    // The design rectangle is kept because followSize starts from it at every resize.
    mPlaced.push_back({control, design, anchors});
    control->setGeometry(design);
}

QSlider *ToolWindow::makeSlider(int minimum, int maximum, int value, int lineStep, int pageStep)
{
    auto *slider = new QSlider(Qt::Horizontal, this);
    // The range goes in before the value: a new QSlider runs from 0 to 99 and would cut 150 down
    // to 99.
    slider->setRange(minimum, maximum);
    slider->setValue(value);
    slider->setSingleStep(lineStep);
    slider->setPageStep(pageStep);
    slider->setTracking(true);
    slider->setTickPosition(QSlider::NoTicks);
    return slider;
}

QLabel *ToolWindow::makeLabel(const QString &text, Qt::Alignment alignment, const QString &toolTip)
{
    auto *label = new QLabel(text, this);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    if (!toolTip.isEmpty())
        label->setToolTip(toolTip);
    return label;
}

ObjectContainerCanvas *ToolWindow::canvas()
{
    return PaletteHost::current().canvas;
}

CanvasObjectRef ToolWindow::selectedObject()
{
    ObjectContainerCanvas *map = canvas();
    return map ? map->SelectedObject() : CanvasObjectRef();
}

void ToolWindow::repaintCanvas()
{
    if (ObjectContainerCanvas *map = canvas())
        map->Redraw();
}

void ToolWindow::markMapChanged()
{
    if (const auto &mark = PaletteHost::current().markMapChanged)
        mark();
}

// Works from the design size, not the last layout, so repeated resizing adds up no error. With a
// design width of 274 and a window 200 wide, dx is -74: a control anchored left and right shrinks
// from 234 to 160, while one anchored only right moves from left 156 to 82 and keeps its width.
void ToolWindow::followSize()
{
    const int dx = width() - mDesignSize.width();
    const int dy = height() - mDesignSize.height();
    for (const Placed &entry : mPlaced) {
        // The QPointer is null once its control has been deleted.
        if (!entry.control)
            continue;
        QRect r = entry.design;
        const Qt::Edges a = entry.anchors;
        if (a.testFlag(Qt::LeftEdge) && a.testFlag(Qt::RightEdge))
            r.setWidth(r.width() + dx);
        else if (a.testFlag(Qt::RightEdge))
            r.moveLeft(r.left() + dx);
        if (a.testFlag(Qt::TopEdge) && a.testFlag(Qt::BottomEdge))
            r.setHeight(r.height() + dy);
        else if (a.testFlag(Qt::BottomEdge))
            r.moveTop(r.top() + dy);
        entry.control->setGeometry(r);
    }
}

void ToolWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    followSize();
}

void ToolWindow::restorePlace()
{
    if (!mRecord.restoresPlace())
        return;
    // Qt holds each resize within the minimum and maximum size, so a stored width of 500 gives 274
    // in a window designed 274 wide, and a stored height can't alter the fixed one.
    resize(screenScale(mRecord.width), height());
    resize(width(), screenScale(mRecord.height));
    move(x(), screenScale(mRecord.top));
    move(screenScale(mRecord.left), y());
    // A place off every screen would leave the window out of reach.
    move(WindowPlacement::onScreen(this, pos()));
}

void ToolWindow::storePlace() const
{
    mRecord.width = storedWidth();
    mRecord.height = storedHeight();
    mRecord.top = storedTop();
    mRecord.left = storedLeft();
}

// Called by singleInstance after construction, because the virtual steps would not reach the
// derived class from the base constructor. The slot is already filled, so existing() finds the
// window during these steps. Showing comes last, with the place already restored.
void ToolWindow::openWindow()
{
    ControlsOpen();
    Open();
    show();
}

void ToolWindow::Open()
{
    for (ToolWindowRecord::Step step : mRecord.opening) {
        switch (step) {
        case ToolWindowRecord::Step::Flag: mRecord.open = true; break;
        case ToolWindowRecord::Step::Settings: AttachSettings(); break;
        case ToolWindowRecord::Step::Place: restorePlace(); break;
        }
    }
}

void ToolWindow::Close()
{
    for (ToolWindowRecord::Step step : mRecord.closing) {
        switch (step) {
        case ToolWindowRecord::Step::Flag: mRecord.open = false; break;
        case ToolWindowRecord::Step::Settings: DetachSettings(); break;
        case ToolWindowRecord::Step::Place: storePlace(); break;
        }
    }
}

void ToolWindow::closeEvent(QCloseEvent *event)
{
    // A second close event can arrive before Qt deletes the window. Running the steps again then
    // could clear the open flag or overwrite the geometry of a newer window that shares the
    // record. For the same reason the slot is emptied only if it still holds this window.
    if (!mClosed) {
        mClosed = true;
        Close();
        ControlsClose();
        // The instance ends here, though Qt deletes the window a moment
        // later: the next call for the single instance builds a fresh one.
        if (mSlot && *mSlot == this)
            *mSlot = nullptr;
    }
    event->accept();
}
