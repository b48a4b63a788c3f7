#pragma once
// Base64 of RFC 4648 (standard alphabet, "=" padding) as map files carry it:
// the encoder breaks the text into lines, the decoder takes the text with
// CR LF, LF or CR between lines, or with no breaks at all.

#include <QByteArray>
#include <optional>
#include <string>
#include <string_view>

class Base64
{
public:
    static constexpr int lineLength = 76;

    // The bytes as Base64 text with lineBreak after every 76 characters
    // (none after the last line).  A writer that embeds the text in a format
    // of its own can pass the line break already escaped.
    static std::string encode(const QByteArray &bytes, std::string_view lineBreak = "\r\n");

    // The bytes of Base64 text; nothing when the text holds anything but the
    // alphabet, line breaks and final padding, or is cut short.
    static std::optional<QByteArray> decode(std::string_view text);
};
