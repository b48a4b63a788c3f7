#pragma once
// What the four floating tool windows share: one instance each, given by
// the class's accessor (asking for the single instance of a closed window
// builds and opens a fresh one; closing ends the instance), a fixed
// height with the width resizable between the design's minimum and maximum,
// a title bar with a close button only, controls that keep their distance to
// the edges they are anchored to, and the window's state in Globals as its
// record names it: the open flag and the geometry as the preferences keep it.
//
// Opening runs, in order: the controls' own Open steps, the window's Open
// (the opening steps of its record), then shows it.  Closing runs the
// window's Close (the closing steps of its record), then the controls' own
// Close steps.

#include "canvas/canvasobject.h"
#include "shell/toolwindowrecord.h"

#include <QPointer>
#include <QRect>
#include <QWidget>
#include <cstdint>
#include <vector>

class ObjectContainerCanvas;
class QLabel;
class QSlider;

class ToolWindow : public QWidget
{
    Q_OBJECT

public:
    // Geometry as stored: the frame's left and top, the content's size.
    int64_t storedLeft() const { return x(); }
    int64_t storedTop() const { return y(); }
    int64_t storedWidth() const { return width(); }
    int64_t storedHeight() const { return height(); }

    // Each show first announces the window to the window manager as a
    // utility window that moves and closes.
    void setVisible(bool visible) override;

    // Puts the controls to the values of a new map.
    virtual void NewDocument() = 0;
    // Puts the settings from Globals into the controls; only the Grid and
    // Object Size windows show settings.
    virtual void DocumentOpen() {}

protected:
    ToolWindow(const ToolWindowRecord &record, const QString &title, int designWidth, int designHeight,
               int minimumWidth);

    // The single instance behind an accessor: the open window, or a new one
    // built and opened in its place, with the modality given from its first
    // show (a window made modal once shown has to be shown again).
    template <class Window>
    static Window *singleInstance(QPointer<ToolWindow> &slot, Qt::WindowModality modality = Qt::NonModal)
    {
        if (!slot) {
            auto *window = new Window();
            window->mSlot = &slot;
            slot = window;
            window->setWindowModality(modality);
            window->openWindow();
        }
        return static_cast<Window *>(slot.data());
    }

    // The isReady guard of the windows that show the selected object: shows
    // a value from the canvas with isReady cleared, so that the control's
    // handler does not write it back into the object.  Called while
    // isReady is already cleared, it only sets it again.
    template <class Show>
    static void showGuarded(bool &isReady, Show show)
    {
        if (!isReady) {
            isReady = true;
            return;
        }
        isReady = false;
        show();
        isReady = true;
    }

    // What the Caption and Rotate controls do with a value: write it into
    // the selected object, when there is one and the value does not come
    // from the canvas, and repaint.  Only a real change marks the map
    // changed.
    template <class T>
    static void writeIntoSelected(bool isReady, T CanvasObject::*field, const T &value)
    {
        CanvasObjectRef selected = selectedObject();
        if (!selected || !isReady)
            return;
        const bool changed = !((*selected).*field == value);
        (*selected).*field = value;
        repaintCanvas();
        if (changed)
            markMapChanged();
    }

    // Runs set, in which the window's own code puts values into its
    // controls (a map's settings, a new map's defaults, the settings as the
    // window opens): the handlers that raises carry the values on as ever,
    // but the changes are not the user's and leave the map's changed flag
    // alone.
    template <class Set>
    void settingFromCode(Set set)
    {
        ++mSettingFromCode;
        struct Done {
            int &depth;
            ~Done() { --depth; }
        } done{mSettingFromCode};
        set();
    }
    // What a control's handler calls: marks the map changed, unless the
    // change comes from the window's own code.
    void markChangedByUser() const
    {
        if (mSettingFromCode == 0)
            markMapChanged();
    }

    // Puts a control at its design place; anchors name the edges it keeps
    // its distance to (left and right: it stretches with the width).
    void place(QWidget *control, const QRect &design, Qt::Edges anchors);

    // A horizontal slider with its design values: live scrolling, no tick
    // marks.
    QSlider *makeSlider(int minimum, int maximum, int value, int lineStep, int pageStep);
    // A one-line label in the system font.
    QLabel *makeLabel(const QString &text, Qt::Alignment alignment = Qt::AlignLeft,
                      const QString &toolTip = QString());

    // The map's canvas, as the palette host hands it over (nullptr while
    // there is none).
    static ObjectContainerCanvas *canvas();
    static CanvasObjectRef selectedObject();
    static void repaintCanvas();
    static void markMapChanged();

    // For a window whose control keeps the open flag (its record's steps
    // leave the flag out).
    void setOpenFlag(bool open) const { mRecord.open = open; }

    // The controls' own opening steps, before the window's Open.
    virtual void ControlsOpen() {}
    // The Settings step of a window that shows the course settings: on
    // Open it starts hearing their setters and shows their values, on Close
    // it stops hearing them.
    virtual void AttachSettings() {}
    virtual void DetachSettings() {}
    // The controls' own closing steps, after the window's Close.
    virtual void ControlsClose() {}

    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Placed {
        QPointer<QWidget> control;
        QRect design;
        Qt::Edges anchors;
    };

    void openWindow();
    // The window's Open and Close handlers: the steps of its record.
    void Open();
    void Close();
    // Restores the stored place when the record's tested value is above
    // 100: width, height, top and left, in that order, then brings a window
    // whose title bar would lie off every screen onto the nearest one.
    void restorePlace();
    // Stores width, height, top and left, in that order.
    void storePlace() const;
    void followSize();

    const ToolWindowRecord &mRecord;
    QSize mDesignSize;
    std::vector<Placed> mPlaced;
    QPointer<ToolWindow> *mSlot = nullptr;
    bool mClosed = false;
    int mSettingFromCode = 0;
};
