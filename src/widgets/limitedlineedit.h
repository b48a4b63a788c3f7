#pragma once
// A single-line text field whose character limit holds for typing and
// pasting only.  Text that the program puts in is shown whole: a caption or
// width read from a map file must never be cut short by merely showing it.
// Typing never makes the text longer than the limit, nor longer than a text
// that is already over it.
//
// Characters are counted as the user sees them: an emoji, or a letter with
// its combining marks, is one character, and what is typed or pasted is
// taken whole characters at a time: one that does not fit is not taken.

#include <QLineEdit>
#include <QSet>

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

    // How many characters text holds, as the user sees them.
    static qsizetype characterCount(QStringView text);

private:
    class Limit;
    // What of edited, which an edit made of the field's text, the limit
    // lets through: the edit itself, or what it put in cut at the last
    // whole character that fits, or the text as it was (false).
    bool fitEdit(QString &edited, int &cursor) const;
    void followLength();

    int mLimit = 32767;
    // The text before the edit being checked, and every text the field has
    // held since the program last put one in: undoing and redoing go back
    // to those, which are taken back whole.
    QString mBefore;
    QSet<QString> mHeld;
    bool mSettingText = false;
};
