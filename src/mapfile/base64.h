#pragma once
// Base64 of RFC 4648 (standard alphabet, "=" padding) as map files carry it:
// the encoder breaks the text into lines, the decoder takes the text with
// CR LF, LF or CR between lines, or with no breaks at all.  Both work in one
// pass straight into a buffer of the final size, since a background photo
// makes hundreds of megabytes of it.

#include <QByteArray>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

class Base64
{
public:
    static constexpr int lineLength = 76;

    // Where text or bytes made in pieces go.
    using Sink = std::function<void(const char *data, size_t size)>;

    // The bytes as Base64 text with lineBreak after every 76 characters
    // (none after the last line).  A writer that embeds the text in a format
    // of its own can pass the line break already escaped.
    static std::string encode(const QByteArray &bytes, std::string_view lineBreak = "\r\n");

    // The length of encode()'s text for size bytes.
    static size_t encodedSize(size_t size, size_t lineBreakSize);
    // encode() into out, which takes encodedSize() characters; returns the
    // end of what was written.
    static char *encodeInto(char *out, const char *bytes, size_t size, std::string_view lineBreak);

    // Encodes bytes handed over in pieces of any size into the text that
    // encode() makes of all of them, and passes it on in pieces of about a
    // megabyte, so that no one holds the whole text.
    class Encoder
    {
    public:
        Encoder(std::string_view lineBreak, Sink sink);
        void add(const char *bytes, size_t size);
        // Passes on the rest, the padding included.
        void finish();

    private:
        void encodePiece(const char *bytes, size_t size);

        std::string mLineBreak;
        Sink mSink;
        std::string mPending; // fewer bytes than a piece
        std::string mText;
        bool mFirst = true;
    };

    // Decodes text handed over in pieces of any size, as decode() and
    // decodeEscaped() decode all of it at once.  The bytes go into a buffer
    // of the caller's that must take them all, or to a sink in pieces of up
    // to a megabyte as they come (a piece may come before the text turns
    // out bad).
    class Decoder
    {
    public:
        explicit Decoder(Sink sink);
        Decoder(char *buffer, size_t capacity);
        // False, now and from then on, once the text is no Base64.
        bool add(std::string_view text);
        bool addEscaped(std::string_view text);
        // False when the text ends cut short.
        bool finish();
        // Where the bytes in the caller's buffer end.
        const char *end() const { return mOut; }

    private:
        template <bool escaped>
        char *decodeText(std::string_view text, char *out);
        char *finishText(char *out);

        Sink mSink;
        std::string mOwn;
        char *mBuffer = nullptr;
        size_t mCapacity = 0;
        char *mOut = nullptr;
        uint32_t mQuad = 0;
        int mFilled = 0; // sextets in the current group of four
        int mPadded = 0; // "=" seen; only more "=" and line breaks may follow
        bool mEscapeOpen = false;
    };

    // The bytes of Base64 text; nothing when the text holds anything but the
    // alphabet, line breaks and final padding, or is cut short.
    static std::optional<QByteArray> decode(std::string_view text);

    // decode() for the text as it stands inside a JSON string, where its
    // line breaks are the escapes \r and \n; any other escape is refused.
    static std::optional<QByteArray> decodeEscaped(std::string_view text);
    // The same, the bytes handed to sink in pieces of up to a megabyte as
    // they come (a piece may come before the text turns out bad); false
    // when the text is no Base64.
    static bool decodeEscaped(std::string_view text, const Sink &sink);
};
