#include "platform/base64.h"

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

// Decodes text into buffer; when sink is given, the buffer is handed to it
// whenever it is nearly full, and at the end.  Returns the end of what stays
// in the buffer, or nullptr when the text is no Base64.
template <bool escaped>
char *decodeText(std::string_view text, char *buffer, size_t capacity, const Base64::Sink *sink)
{
    char *out = buffer;
    // Room for one more group, fast or slow, and the final padding.
    char *const flushAt = buffer + capacity - 8;
    auto flush = [&] {
        if (sink && out > flushAt) {
            (*sink)(buffer, size_t(out - buffer));
            out = buffer;
        }
    };

    uint32_t quad = 0;
    int filled = 0; // sextets in the current group of four
    int padded = 0; // "=" seen; only more "=" and line breaks may follow
    const auto *in = reinterpret_cast<const unsigned char *>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size; ++i) {
        flush();
        // Whole groups of four go at once; breaks, padding and faults one
        // character at a time below.
        if (filled == 0 && padded == 0) {
            while (i + 4 <= size) {
                const uint32_t word = placed[0][in[i]] | placed[1][in[i + 1]] | placed[2][in[i + 2]]
                    | placed[3][in[i + 3]];
                if (word & notInAlphabet)
                    break;
                std::memcpy(out, &word, 4);
                out += 3;
                i += 4;
                flush();
            }
            if (i == size)
                break;
        }
        const signed char value = sextet[in[i]];
        if (value == breakCharacter && !escaped)
            continue;
        if (value == escape && escaped) {
            if (++i == size || (in[i] != 'r' && in[i] != 'n'))
                return nullptr;
            continue;
        }
        if (value < 0 && value != padding)
            return nullptr;
        if (value == padding) {
            // Padding stands only in the last two places of the last group.
            if (filled + padded < 2)
                return nullptr;
            ++padded;
            if (filled + padded > 4)
                return nullptr;
            continue;
        }
        if (padded > 0)
            return nullptr;
        quad = quad << 6 | uint32_t(value);
        if (++filled == 4) {
            *out++ = char(quad >> 16);
            *out++ = char(quad >> 8);
            *out++ = char(quad);
            quad = 0;
            filled = 0;
        }
    }
    if (padded > 0) {
        if (filled + padded != 4)
            return nullptr;
        if (filled == 2) {
            *out++ = char(quad >> 4);
        } else {
            *out++ = char(quad >> 10);
            *out++ = char(quad >> 2);
        }
    } else if (filled != 0) {
        return nullptr;
    }
    if (sink && out > buffer) {
        (*sink)(buffer, size_t(out - buffer));
        out = buffer;
    }
    return out;
}

template <bool escaped>
std::optional<QByteArray> decodeWhole(std::string_view text)
{
    // At most three bytes for every four characters; room past that for
    // the fast path's whole-word stores.
    QByteArray bytes(qsizetype(text.size() / 4 * 3 + 8), Qt::Uninitialized);
    const char *end = decodeText<escaped>(text, bytes.data(), size_t(bytes.size()), nullptr);
    if (!end)
        return std::nullopt;
    bytes.truncate(end - bytes.constData());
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
    std::string buffer(std::min<size_t>(text.size() / 4 * 3 + 8, size_t(1) << 20), '\0');
    return decodeText<true>(text, buffer.data(), buffer.size(), &sink) != nullptr;
}
