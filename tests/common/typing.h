#pragma once
// Typing into a widget as a keyboard does, one key press per character
// typed.  QTest::keyClicks types ASCII alone; a key of another script, or an
// emoji, comes as a key event carrying its text (an emoji's two UTF-16
// units in one event, as a keyboard or input method gives it).

#include <QCoreApplication>
#include <QKeyEvent>
#include <QString>
#include <QTest>
#include <QWidget>

namespace testsupport {

inline void typeText(QWidget *widget, const QString &text)
{
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            QTest::keyClick(widget, char(c.unicode()));
            ++i;
            continue;
        }
        const qsizetype units = c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2 : 1;
        const QString key = text.mid(i, units);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QCoreApplication::sendEvent(widget, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
        QCoreApplication::sendEvent(widget, &release);
        i += units;
    }
}

} // namespace testsupport
