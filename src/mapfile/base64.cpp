#include "mapfile/base64.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr signed char notBase64 = -1;
constexpr signed char breakCharacter = -2;
constexpr signed char padding = -3;
constexpr signed char escape = -4;

constexpr std::array<signed char, 256> decodingTable()
{
    std::array<signed char, 256> table{};
    for (auto &entry : table)
        entry = notBase64;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(alphabet[i])] = static_cast<signed char>(i);
    table['\r'] = breakCharacter;
    table['\n'] = breakCharacter;
    table['='] = padding;
    table['\\'] = escape;
    return table;
}

constexpr auto sextet = decodingTable();

// For the fast path: each character's sextet already moved to where its
// bits land in the three decoded bytes, stored little-endian in a 32-bit
// word; anything but the alphabet sets bit 24, which no sextet reaches.
constexpr uint32_t notInAlphabet = 1u << 24;

constexpr std::array<std::array<uint32_t, 256>, 4> placedSextets()
{
    std::array<std::array<uint32_t, 256>, 4> tables{};
    for (int c = 0; c < 256; ++c) {
        const int s = sextet[c];
        if (s < 0) {
            for (auto &table : tables)
                table[c] = notInAlphabet;
            continue;
        }
        const uint32_t v = uint32_t(s);
        tables[0][c] = v << 2;                                   // byte 0, high six bits
        tables[1][c] = (v >> 4) | ((v & 15) << 12);              // byte 0 low two, byte 1 high four
        tables[2][c] = ((v >> 2) << 8) | ((v & 3) << 22);        // byte 1 low four, byte 2 high two
        tables[3][c] = v << 16;                                  // byte 2, low six bits
    }
    return tables;
}

constexpr auto placed = placedSextets();
static_assert(std::endian::native == std::endian::little, "the fast path stores its words little-endian");

// Each pair of Base64 characters for twelve bits.
constexpr std::array<std::array<char, 2>, 4096> pairTable()
{
    std::array<std::array<char, 2>, 4096> table{};
    for (int i = 0; i < 4096; ++i)
        table[i] = {alphabet[i >> 6], alphabet[i & 63]};
    return table;
}

constexpr auto pairs = pairTable();

inline char *encodeTriples(char *out, const unsigned char *in, size_t triples)
{
    for (size_t t = 0; t < triples; ++t, in += 3) {
        const uint32_t triple = uint32_t(in[0]) << 16 | uint32_t(in[1]) << 8 | in[2];
        std::memcpy(out, pairs[triple >> 12].data(), 2);
        std::memcpy(out + 2, pairs[triple & 4095].data(), 2);
        out += 4;
    }
    return out;
}

} // namespace

// Decodes text into the buffer from out on; with a sink, the buffer is
// handed to it whenever it is nearly full.  Returns where the output goes
// on, or nullptr when the text is no Base64.
template <bool escaped>
char *Base64::Decoder::decodeText(std::string_view text, char *out)
{
    char *const buffer = mBuffer;
    // Room for one more group, fast or slow, and the final padding.
    char *const flushAt = buffer + mCapacity - 8;
    auto flush = [&] {
        if (mSink && out > flushAt) {
            mSink(buffer, size_t(out - buffer));
            out = buffer;
        }
    };

    const auto *in = reinterpret_cast<const unsigned char *>(text.data());
    const size_t size = text.size();
    size_t i = 0;
    if (mEscapeOpen) {
        // The piece before ended in a backslash.
        if (size == 0)
            return out;
        if (in[0] != 'r' && in[0] != 'n')
            return nullptr;
        mEscapeOpen = false;
        i = 1;
    }
    for (; i < size; ++i) {
        flush();
        // Whole groups of four go at once, and escaped line breaks between
        // them; padding and faults one character at a time below.
        if (mFilled == 0 && mPadded == 0) {
            size_t groups = mSink ? size_t(flushAt - out) / 3 + 1 : size_t(-1);
            while (i + 4 <= size && groups > 0) {
                const uint32_t word = placed[0][in[i]] | placed[1][in[i + 1]] | placed[2][in[i + 2]]
                    | placed[3][in[i + 3]];
                if (word & notInAlphabet) {
                    if (escaped && in[i] == '\\' && (in[i + 1] == 'r' || in[i + 1] == 'n')) {
                        i += 2;
                        continue;
                    }
                    break;
                }
                std::memcpy(out, &word, 4);
                out += 3;
                i += 4;
                --groups;
            }
            if (i == size)
                break;
            if (groups == 0) {
                // The buffer is full: back to the top, where it is handed
                // on, with the loop's step undone, as this character is not
                // taken yet.
                --i;
                continue;
            }
        }
        const signed char value = sextet[in[i]];
        if (value == breakCharacter && !escaped)
            continue;
        if (value == escape && escaped) {
            if (++i == size) {
                mEscapeOpen = true;
                break;
            }
            if (in[i] != 'r' && in[i] != 'n')
                return nullptr;
            continue;
        }
        if (value < 0 && value != padding)
            return nullptr;
        if (value == padding) {
            // Padding stands only in the last two places of the last group.
            if (mFilled + mPadded < 2)
                return nullptr;
            ++mPadded;
            if (mFilled + mPadded > 4)
                return nullptr;
            continue;
        }
        if (mPadded > 0)
            return nullptr;
        mQuad = mQuad << 6 | uint32_t(value);
        if (++mFilled == 4) {
            *out++ = char(mQuad >> 16);
            *out++ = char(mQuad >> 8);
            *out++ = char(mQuad);
            mQuad = 0;
            mFilled = 0;
        }
    }
    return out;
}

// The last group's padding, and what is left in the buffer to the sink.
char *Base64::Decoder::finishText(char *out)
{
    if (mEscapeOpen)
        return nullptr;
    if (mPadded > 0) {
        if (mFilled + mPadded != 4)
            return nullptr;
        if (mFilled == 2) {
            *out++ = char(mQuad >> 4);
        } else {
            *out++ = char(mQuad >> 10);
            *out++ = char(mQuad >> 2);
        }
    } else if (mFilled != 0) {
        return nullptr;
    }
    if (mSink && out > mBuffer) {
        mSink(mBuffer, size_t(out - mBuffer));
        out = mBuffer;
    }
    return out;
}

Base64::Decoder::Decoder(Sink sink) : mSink(std::move(sink)), mOwn(size_t(1) << 20, '\0')
{
    mBuffer = mOwn.data();
    mCapacity = mOwn.size();
    mOut = mBuffer;
}

Base64::Decoder::Decoder(char *buffer, size_t capacity) : mBuffer(buffer), mCapacity(capacity), mOut(buffer) {}

bool Base64::Decoder::addEscaped(std::string_view text)
{
    if (mOut)
        mOut = decodeText<true>(text, mOut);
    return mOut != nullptr;
}

bool Base64::Decoder::add(std::string_view text)
{
    if (mOut)
        mOut = decodeText<false>(text, mOut);
    return mOut != nullptr;
}

bool Base64::Decoder::finish()
{
    if (mOut)
        mOut = finishText(mOut);
    return mOut != nullptr;
}

namespace {

template <bool escaped>
std::optional<QByteArray> decodeWhole(std::string_view text)
{
    // At most three bytes for every four characters; room past that for
    // the fast path's whole-word stores.
    QByteArray bytes(qsizetype(text.size() / 4 * 3 + 8), Qt::Uninitialized);
    Base64::Decoder decoder(bytes.data(), size_t(bytes.size()));
    if (!(escaped ? decoder.addEscaped(text) : decoder.add(text)) || !decoder.finish())
        return std::nullopt;
    bytes.truncate(decoder.end() - bytes.constData());
    return bytes;
}

} // namespace

size_t Base64::encodedSize(size_t size, size_t lineBreakSize)
{
    const size_t characters = (size + 2) / 3 * 4;
    const size_t breaks = characters == 0 ? 0 : (characters - 1) / lineLength;
    return characters + lineBreakSize * breaks;
}

char *Base64::encodeInto(char *out, const char *bytes, size_t size, std::string_view lineBreak)
{
    const auto *in = reinterpret_cast<const unsigned char *>(bytes);
    constexpr size_t lineBytes = lineLength / 4 * 3;
    size_t done = 0;
    // Whole lines, each followed by a break unless it is the last.
    for (; done + lineBytes <= size; done += lineBytes) {
        if (done > 0) {
            std::memcpy(out, lineBreak.data(), lineBreak.size());
            out += lineBreak.size();
        }
        out = encodeTriples(out, in + done, lineBytes / 3);
    }
    if (done == size)
        return out;
    if (done > 0) {
        std::memcpy(out, lineBreak.data(), lineBreak.size());
        out += lineBreak.size();
    }
    const size_t triples = (size - done) / 3;
    out = encodeTriples(out, in + done, triples);
    done += triples * 3;
    if (const size_t rest = size - done; rest > 0) {
        const uint32_t triple = uint32_t(in[done]) << 16 | (rest == 2 ? uint32_t(in[done + 1]) << 8 : 0);
        *out++ = alphabet[triple >> 18 & 63];
        *out++ = alphabet[triple >> 12 & 63];
        *out++ = rest == 2 ? alphabet[triple >> 6 & 63] : '=';
        *out++ = '=';
    }
    return out;
}

std::string Base64::encode(const QByteArray &bytes, std::string_view lineBreak)
{
    std::string text(encodedSize(size_t(bytes.size()), lineBreak.size()), '\0');
    encodeInto(text.data(), bytes.constData(), size_t(bytes.size()), lineBreak);
    return text;
}

namespace {

// Whole lines of bytes, about a megabyte of text.
constexpr size_t pieceBytes = size_t(Base64::lineLength / 4 * 3) * 16384;

} // namespace

Base64::Encoder::Encoder(std::string_view lineBreak, Sink sink) : mLineBreak(lineBreak), mSink(std::move(sink))
{
    mPending.reserve(pieceBytes);
    mText.resize(encodedSize(pieceBytes, lineBreak.size()) + lineBreak.size());
}

void Base64::Encoder::add(const char *bytes, size_t size)
{
    while (size > 0) {
        if (mPending.empty() && size >= pieceBytes) {
            encodePiece(bytes, pieceBytes);
            bytes += pieceBytes;
            size -= pieceBytes;
            continue;
        }
        const size_t taken = std::min(size, pieceBytes - mPending.size());
        mPending.append(bytes, taken);
        bytes += taken;
        size -= taken;
        if (mPending.size() == pieceBytes) {
            encodePiece(mPending.data(), pieceBytes);
            mPending.clear();
        }
    }
}

void Base64::Encoder::finish()
{
    if (!mPending.empty())
        encodePiece(mPending.data(), mPending.size());
    mPending.clear();
}

// Every piece but the last is whole lines, so a line break goes before
// each piece after the first.
void Base64::Encoder::encodePiece(const char *bytes, size_t size)
{
    char *out = mText.data();
    if (!mFirst) {
        std::memcpy(out, mLineBreak.data(), mLineBreak.size());
        out += mLineBreak.size();
    }
    mFirst = false;
    out = encodeInto(out, bytes, size, mLineBreak);
    mSink(mText.data(), size_t(out - mText.data()));
}

std::optional<QByteArray> Base64::decode(std::string_view text)
{
    return decodeWhole<false>(text);
}

std::optional<QByteArray> Base64::decodeEscaped(std::string_view text)
{
    return decodeWhole<true>(text);
}

bool Base64::decodeEscaped(std::string_view text, const Sink &sink)
{
    Decoder decoder(sink);
    return decoder.addEscaped(text) && decoder.finish();
}
