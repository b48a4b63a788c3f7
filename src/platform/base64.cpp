#include "platform/base64.h"

#include <algorithm>
#include <array>

namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

constexpr signed char notBase64 = -1;
constexpr signed char breakCharacter = -2;
constexpr signed char padding = -3;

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
    return table;
}

constexpr auto sextet = decodingTable();

} // namespace

std::string Base64::encode(const QByteArray &bytes, std::string_view lineBreak)
{
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    const size_t size = size_t(bytes.size());
    const size_t characters = (size + 2) / 3 * 4;
    const size_t breaks = characters == 0 ? 0 : (characters - 1) / lineLength;

    std::string text;
    text.resize(characters + lineBreak.size() * breaks);
    char *out = text.data();
    size_t column = 0;
    auto put = [&](char c) {
        if (column == size_t(lineLength)) {
            out = std::copy(lineBreak.begin(), lineBreak.end(), out);
            column = 0;
        }
        *out++ = c;
        ++column;
    };

    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const uint32_t triple = uint32_t(in[i]) << 16 | uint32_t(in[i + 1]) << 8 | in[i + 2];
        put(alphabet[triple >> 18 & 63]);
        put(alphabet[triple >> 12 & 63]);
        put(alphabet[triple >> 6 & 63]);
        put(alphabet[triple & 63]);
    }
    if (const size_t rest = size - i; rest > 0) {
        const uint32_t triple = uint32_t(in[i]) << 16 | (rest == 2 ? uint32_t(in[i + 1]) << 8 : 0);
        put(alphabet[triple >> 18 & 63]);
        put(alphabet[triple >> 12 & 63]);
        put(rest == 2 ? alphabet[triple >> 6 & 63] : '=');
        put('=');
    }
    return text;
}

std::optional<QByteArray> Base64::decode(std::string_view text)
{
    QByteArray bytes;
    bytes.resize(qsizetype(text.size() / 4 * 3));
    char *out = bytes.data();

    uint32_t quad = 0;
    int filled = 0;   // sextets in the current group of four
    int padded = 0;   // "=" seen; only more "=" and line breaks may follow
    const auto *in = reinterpret_cast<const unsigned char *>(text.data());
    const size_t size = text.size();
    for (size_t i = 0; i < size; ++i) {
        // Whole groups of four go at once; breaks, padding and faults one
        // character at a time below.
        while (filled == 0 && padded == 0 && i + 4 <= size) {
            const int a = sextet[in[i]], b = sextet[in[i + 1]], c = sextet[in[i + 2]], d = sextet[in[i + 3]];
            if ((a | b | c | d) < 0)
                break;
            const uint32_t group = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6 | uint32_t(d);
            *out++ = char(group >> 16);
            *out++ = char(group >> 8);
            *out++ = char(group);
            i += 4;
        }
        if (i == size)
            break;
        const signed char value = sextet[in[i]];
        if (value == breakCharacter)
            continue;
        if (value == notBase64)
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
