#include "platform/base64.h"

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

template <bool escaped>
std::optional<QByteArray> decodeText(std::string_view text)
{
    // At most three bytes for every four characters; four bytes of room
    // past that for the fast path's whole-word stores.
    QByteArray bytes(qsizetype(text.size() / 4 * 3 + 4), Qt::Uninitialized);
    char *out = bytes.data();

    uint32_t quad = 0;
    int filled = 0; // sextets in the current group of four
    int padded = 0; // "=" seen; only more "=" and line breaks may follow
    const auto *in = reinterpret_cast<const unsigned char *>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size; ++i) {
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
            }
            if (i == size)
                break;
        }
        const signed char value = sextet[in[i]];
        if (value == breakCharacter && !escaped)
            continue;
        if (value == escape && escaped) {
            if (++i == size || (in[i] != 'r' && in[i] != 'n'))
                return std::nullopt;
            continue;
        }
        if (value < 0 && value != padding)
            return std::nullopt;
        if (value == padding) {
            // Padding stands only in the last two places of the last group.
            if (filled + padded < 2)
                return std::nullopt;
            ++padded;
            if (filled + padded > 4)
                return std::nullopt;
            continue;
        }
        if (padded > 0)
            return std::nullopt;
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
            return std::nullopt;
        if (filled == 2) {
            *out++ = char(quad >> 4);
        } else {
            *out++ = char(quad >> 10);
            *out++ = char(quad >> 2);
        }
    } else if (filled != 0) {
        return std::nullopt;
    }
    bytes.truncate(out - bytes.constData());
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

std::optional<QByteArray> Base64::decode(std::string_view text)
{
    return decodeText<false>(text);
}

std::optional<QByteArray> Base64::decodeEscaped(std::string_view text)
{
    return decodeText<true>(text);
}
