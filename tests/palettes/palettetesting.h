#pragma once
// Small steps the tool-window tests share: typing into a field as a user
// does, pressing an arrow, and putting a selected object on the canvas.

#include "canvas/canvasobject.h"
#include "canvas/objectcontainercanvas.h"
#include "mainwindow/mainwindow.h"
#include "platform/updownarrows.h"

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
    QTest::keyClicks(field, text);
}

inline void pressUp(UpDownArrows *arrows)
{
    QTest::mouseClick(arrows->upButton(), Qt::LeftButton);
}

inline void pressDown(UpDownArrows *arrows)
{
    QTest::mouseClick(arrows->downButton(), Qt::LeftButton);
}

// A cone on the canvas, made the selected object.
inline CanvasObjectRef addSelectedCone(const QString &caption = QString(), double rotation = 0)
{
    auto cone = std::make_shared<CanvasObject>(canvas(), 40, 40);
    cone->type = QStringLiteral("cone");
    cone->Caption = caption;
    cone->rotation = rotation;
    canvas()->mCanvasObjects.push_back(cone);
    canvas()->setSelectedObject(cone);
    return cone;
}

} // namespace palettetesting
