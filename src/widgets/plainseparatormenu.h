#pragma once
// A menu whose separators draw as plain lines whatever their caption.  Some
// styles draw a separator's text as a section title, so a separator that
// keeps a caption (the menu bar's "-") would show a stray dash.

#include <QMenu>

class PlainSeparatorMenu : public QMenu
{
    Q_OBJECT

public:
    using QMenu::QMenu;

protected:
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override;
};
