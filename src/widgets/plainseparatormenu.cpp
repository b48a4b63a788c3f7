#include "widgets/plainseparatormenu.h"

#include <QAction>
#include <QStyleOptionMenuItem>

void PlainSeparatorMenu::initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const
{
    QMenu::initStyleOption(option, action);
    // The caption stays on the item; only the drawing leaves it out, which
    // also sizes the row as a plain separator.
    if (action && action->isSeparator())
        option->text.clear();
}
