#include "widgets/limitedlineedit.h"

#include <algorithm>

// The limit is Qt's own maximum length, which also cuts what is pasted.  It
// is raised to the length of a longer text before that text is put in, and
// lowered again as the text shrinks, never below the text's length, so the
// field never cuts its own text.

LimitedLineEdit::LimitedLineEdit(QWidget *parent) : QLineEdit(parent)
{
    mLimit = maxLength();
    connect(this, &QLineEdit::textEdited, this, &LimitedLineEdit::followLength);
}

void LimitedLineEdit::setTypingLimit(int limit)
{
    mLimit = std::max(limit, 0);
    followLength();
}

void LimitedLineEdit::setText(const QString &text)
{
    if (text.size() > maxLength())
        setMaxLength(int(text.size()));
    QLineEdit::setText(text);
    followLength();
}

void LimitedLineEdit::followLength()
{
    const int wanted = std::max(mLimit, int(text().size()));
    if (wanted == maxLength())
        return;
    // Changing the maximum puts the text in again, which moves the cursor
    // to the end; keep the user's place.
    const int cursor = cursorPosition();
    setMaxLength(wanted);
    setCursorPosition(cursor);
}
