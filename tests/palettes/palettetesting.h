#pragma once
// Small steps the tool-window tests share: typing into a field as a user
// does, pressing an arrow, and putting a selected object on the canvas.

#include "canvas/canvasobject.h"
#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "widgets/updownarrows.h"
#include "typing.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

namespace palettetesting {

inline ObjectContainerCanvas *canvas()
{
    return MainWindow::instance()->DrawingCanvas();
}

// Replaces the field's whole text by typing.
inline void typeInto(QLineEdit *field, const QString &text)
{
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    testsupport::typeText(field, text);
}

inline void pressUp(UpDownArrows *arrows)
{
    QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
}

inline void pressDown(UpDownArrows *arrows)
{
    QTest::mouseClick(arrows->downButton(), Qt::LeftButton);
}

// An object added with a tool button, which selects it; moved to (x, y) so
// that objects do not cover each other.
inline CanvasObjectRef addWith(QToolButton *tool, int64_t x = 10, int64_t y = 10)
{
    QTest::mouseClick(tool, Qt::LeftButton);
    CanvasObjectRef added = canvas()->mCanvasObjects.back();
    canvas()->MoveObject(added, x, y);
    return added;
}

inline CanvasObjectRef addSelectedCone(const QString &caption = QString(), double rotation = 0)
{
    CanvasObjectRef cone = addWith(MainWindow::instance()->toolOrangeCone());
    cone->Caption = caption;
    cone->rotation = rotation;
    return cone;
}

// A click on the middle of the object, as a user makes it.
inline void clickOn(const CanvasObjectRef &object)
{
    const QPoint middle(int(object->Left + object->Width() / 2), int(object->Top + object->Height() / 2));
    QTest::mouseClick(canvas(), Qt::LeftButton, {}, middle);
}

// A context click on the middle of the object.
inline void contextClickOn(const CanvasObjectRef &object)
{
    const QPoint middle(int(object->Left + object->Width() / 2), int(object->Top + object->Height() / 2));
    QContextMenuEvent event(QContextMenuEvent::Mouse, middle, canvas()->mapToGlobal(middle));
    QCoreApplication::sendEvent(canvas(), &event);
}

// How wide the visible part of an object's picture is.
inline int opaqueWidth(const CanvasObjectRef &object)
{
    const QImage picture = object->pix->picture().convertToFormat(QImage::Format_ARGB32);
    int left = picture.width(), right = -1;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) > 0) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right < left ? 0 : right - left + 1;
}

} // namespace palettetesting
