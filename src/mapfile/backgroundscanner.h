#pragma once
// Finds the top-level "background" string of a map file's text without
// parsing it, when it holds nothing but Base64 characters and escaped line
// breaks (as every file the editor writes does).  Taking that string out
// leaves valid JSON exactly when the whole text is valid JSON, so the parser
// need only see the rest.  Anything unusual (escapes in keys, a repeated
// key, text that does not look like an object) gives nothing, and the text
// is parsed whole.

#include <cstddef>
#include <optional>
#include <string_view>

// Where in a map file's text the background's Base64 content lies.
struct BackgroundSpan {
    size_t begin;
    size_t end;
};

class BackgroundScanner
{
public:
    // checked: whether the background string is checked to hold nothing but
    // Base64 characters and escaped line breaks.  Unchecked, the string
    // runs to the next quote, and only decoding it shows whether that was
    // its end: a string that decodes holds no escaped quote.
    BackgroundScanner(std::string_view text, bool checked) : mText(text), mChecked(checked) {}

    // find() stops at the start of the background's content, giving it as
    // an empty span, for text that is only the head of a file.
    void stopAtStart() { mStopAtStart = true; }
    // Whether find() failed for want of more text.
    bool ranOut() const { return mRanOut || mPos >= mText.size(); }

    // Where the background's content lies, or nothing for text that is
    // unusual, or holds no background or more than one.
    std::optional<BackgroundSpan> find();

private:
    bool at(char c) const { return mPos < mText.size() && mText[mPos] == c; }
    bool take(char c);
    void skipSpace();
    // From an opening quote to just past its closing one.
    bool skipString();
    // A member's value, up to the comma or brace after it.
    bool skipValue();
    // Past the next quote, without a look at what comes before it.
    bool skipToQuote();
    // skipString() for a string of nothing but Base64 characters and the
    // escapes \r and \n; false for any other string.
    bool skipPlainBase64String();

    std::string_view mText;
    bool mChecked;
    bool mStopAtStart = false;
    bool mRanOut = false;
    size_t mPos = 0;
};
