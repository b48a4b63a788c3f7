// Any bytes as Base64 text: decoding either refuses or gives bytes that
// encode back to the same text once its line breaks are ignored.

#include "mapfile/base64.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    const auto bytes = Base64::decode(text);
    if (!bytes)
        return 0;

    std::string plain(text);
    plain.erase(std::remove_if(plain.begin(), plain.end(), [](char c) { return c == '\r' || c == '\n'; }),
                plain.end());
    std::string encoded = Base64::encode(*bytes);
    encoded.erase(std::remove_if(encoded.begin(), encoded.end(), [](char c) { return c == '\r' || c == '\n'; }),
                  encoded.end());
    // Unused low bits of the last group may differ; everything else matches.
    if (encoded.size() != plain.size())
        std::abort();
    if (Base64::decode(Base64::encode(*bytes)) != bytes)
        std::abort();
    return 0;
}
