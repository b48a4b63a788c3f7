#pragma once
// A single-line text field whose character limit holds for typing and
// pasting only.  Text that the program puts in is shown whole: a caption or
// width read from a map file must never be cut short by merely showing it.
// Typing never makes the text longer than the limit, nor longer than a text
// that is already over it.

#include <QLineEdit>

class LimitedLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit LimitedLineEdit(QWidget *parent = nullptr);

    int typingLimit() const { return mLimit; }
    void setTypingLimit(int limit);

    // Shows text whole, whatever its length.  (Hides QLineEdit::setText,
    // which would cut it at the limit.)
    void setText(const QString &text);

private:
    void followLength();

    int mLimit = 32767;
};
