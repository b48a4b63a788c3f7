/*
 * Walks once from left to right over the text's outer object, with a single cursor, mPos, that the
 * helpers move past what they accept. find() goes member by member, remembers where the background
 * lies, skips every other value and, unless told to stop at the start, gives the span only on
 * reaching the closing brace. The cursor is never set back, so a scanner serves for one search,
 * and ranOut() afterwards judges by where that search stopped.
 */
#include "mapfile/backgroundscanner.h"

#include <array>
#include <cstring>

std::optional<BackgroundSpan> BackgroundScanner::find()
{
    skipSpace();
    if (!take('{'))
        return std::nullopt;
    std::optional<BackgroundSpan> found;
    skipSpace();
    if (take('}'))
        return std::nullopt;
    for (;;) {
        skipSpace();
        if (!at('"'))
            return std::nullopt;
        const size_t keyStart = mPos + 1;
        if (!skipString())
            return std::nullopt;
        const std::string_view key = mText.substr(keyStart, mPos - 1 - keyStart);
        if (key.find('\\') != std::string_view::npos)
            return std::nullopt;
        skipSpace();
        if (!take(':'))
            return std::nullopt;
        skipSpace();
        if (key == "background") {
            if (found || !at('"'))
                return std::nullopt;
            const size_t begin = mPos + 1;
            // Returns before the string's end is looked for, so later members and a second
            // background go unseen here.
            if (mStopAtStart)
                return BackgroundSpan{begin, begin};
            if (!(mChecked ? skipPlainBase64String() : skipToQuote()))
                return std::nullopt;
            found = BackgroundSpan{begin, mPos - 1};
        } else if (!skipValue()) {
            return std::nullopt;
        }
        skipSpace();
        if (take(','))
            continue;
        if (take('}'))
            return found;
        return std::nullopt;
    }
}

bool BackgroundScanner::take(char c)
{
    if (!at(c))
        return false;
    ++mPos;
    return true;
}

void BackgroundScanner::skipSpace()
{
    while (mPos < mText.size()
           && (mText[mPos] == ' ' || mText[mPos] == '\t' || mText[mPos] == '\n' || mText[mPos] == '\r'))
        ++mPos;
}

bool BackgroundScanner::skipString()
{
    const char *const data = mText.data();
    const size_t size = mText.size();
    size_t pos = mPos + 1;
    while (pos < size) {
        const char c = data[pos];
        if (c == '"') {
            mPos = pos + 1;
            return true;
        }
        // After a backslash the next character cannot end the string.
        pos += c == '\\' ? 2 : 1;
    }
    mRanOut = true;
    return false;
}

// Brackets are only counted, not matched by kind, and strings are skipped whole so that brackets
// inside them do not count. For [1,"]"],"b" the depth goes to 1, the quoted bracket is passed
// over, and the next one brings it back to 0, leaving the cursor on the comma.
bool BackgroundScanner::skipValue()
{
    int depth = 0;
    while (mPos < mText.size()) {
        const char c = mText[mPos];
        if (c == '"') {
            if (!skipString())
                return false;
            if (depth == 0)
                return true;
            continue;
        }
        if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // At depth 0 this bracket closes the object around the value, so it stays for find()
            // to take.
            if (depth == 0)
                return true;
            if (--depth == 0) {
                ++mPos;
                return true;
            }
        } else if (c == ',' && depth == 0) {
            return true;
        }
        ++mPos;
    }
    mRanOut = true;
    return false;
}

bool BackgroundScanner::skipToQuote()
{
    // The cursor stands on the opening quote, so the length cannot wrap below zero.
    const void *quote = std::memchr(mText.data() + mPos + 1, '"', mText.size() - mPos - 1);
    if (!quote)
        return false;
    mPos = size_t(static_cast<const char *>(quote) - mText.data()) + 1;
    return true;
}

bool BackgroundScanner::skipPlainBase64String()
{
    static const auto plain = [] {
        std::array<bool, 256> table{};
        for (const char c : std::string_view("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="))
            table[static_cast<unsigned char>(c)] = true;
        return table;
    }();
    const char *const data = mText.data();
    const size_t size = mText.size();
    for (size_t pos = mPos + 1; pos < size; ++pos) {
        const char c = data[pos];
        if (plain[static_cast<unsigned char>(c)])
            continue;
        if (c == '"') {
            mPos = pos + 1;
            return true;
        }
        // The step onto the escape's letter comes before the bounds test, and that before the
        // read; the loop's own step then passes the letter.
        if (c != '\\' || ++pos == size || (data[pos] != 'r' && data[pos] != 'n'))
            return false;
    }
    return false;
}
