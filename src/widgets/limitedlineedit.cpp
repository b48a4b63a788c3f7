#include "widgets/limitedlineedit.h"

#include <QTextBoundaryFinder>
#include <QValidator>

#include <algorithm>

// Qt's own maximum length counts UTF-16 units and cuts inside a character,
// so it only keeps the field from ever cutting its own text: it is raised to
// the length of a longer text before that text is put in.  The limit itself
// is checked by the field's validator, which Qt asks about every edit
// (typed, pasted, dropped or composed) before the text changes.

class LimitedLineEdit::Limit : public QValidator
{
public:
    explicit Limit(LimitedLineEdit *field) : QValidator(field), mField(field) {}

    State validate(QString &input, int &cursor) const override
    {
        return mField->fitEdit(input, cursor) ? Acceptable : Invalid;
    }

private:
    LimitedLineEdit *mField;
};

LimitedLineEdit::LimitedLineEdit(QWidget *parent) : QLineEdit(parent)
{
    mLimit = maxLength();
    setValidator(new Limit(this));
    connect(this, &QLineEdit::textChanged, this, [this](const QString &text) {
        mBefore = text;
        mHeld.insert(text);
    });
    connect(this, &QLineEdit::textEdited, this, &LimitedLineEdit::followLength);
}

qsizetype LimitedLineEdit::characterCount(QStringView text)
{
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    while (boundaries.toNextBoundary() > 0)
        ++count;
    return count;
}

void LimitedLineEdit::setTypingLimit(int limit)
{
    mLimit = std::max(limit, 0);
}

void LimitedLineEdit::setText(const QString &text)
{
    mHeld.clear();
    if (text.size() > maxLength())
        setMaxLength(int(text.size()));
    mSettingText = true;
    QLineEdit::setText(text);
    mSettingText = false;
    mBefore = text;
    mHeld.insert(text);
    followLength();
}

bool LimitedLineEdit::fitEdit(QString &edited, int &cursor) const
{
    if (mSettingText || mHeld.contains(edited))
        return true;
    const qsizetype allowed = std::max<qsizetype>(mLimit, characterCount(mBefore));
    if (characterCount(edited) <= allowed)
        return true;

    // The edit replaced what lay between an unchanged beginning and end.
    const qsizetype most = std::min(edited.size(), mBefore.size());
    qsizetype same = 0;
    while (same < most && edited[same] == mBefore[same])
        ++same;
    qsizetype end = 0;
    while (end < most - same && edited[edited.size() - 1 - end] == mBefore[mBefore.size() - 1 - end])
        ++end;
    const QString after = edited.right(end);
    // Of what it put in, as much as fits, cut where a character ends.
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, edited);
    qsizetype kept = -1;
    for (qsizetype at = same; at <= edited.size() - end; ++at) {
        boundaries.setPosition(at);
        if (!boundaries.isAtBoundary())
            continue;
        if (characterCount(QString(edited.left(at) + after)) > allowed)
            break;
        kept = at;
    }
    if (kept < 0)
        return false;
    edited = edited.left(kept) + after;
    cursor = int(kept);
    return true;
}

void LimitedLineEdit::followLength()
{
    // Never below the text's own length, so that Qt never cuts it.
    const int wanted = std::max(32767, int(text().size()));
    if (wanted == maxLength())
        return;
    // Changing the maximum puts the text in again, which moves the cursor
    // to the end; keep the user's place.
    const int cursor = cursorPosition();
    setMaxLength(wanted);
    setCursorPosition(cursor);
}
