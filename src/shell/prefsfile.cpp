#include "shell/prefsfile.h"

#include "shell/globals.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>

using json = nlohmann::ordered_json;

namespace {

struct ToolWindowGeometry {
    const char *prefix;
    int64_t *width;
    int64_t *height;
    int64_t *top;
    int64_t *left;
};

const ToolWindowGeometry toolWindows[] = {
    {"Caption", &Globals::wCaptionWidth, &Globals::wCaptionHeight, &Globals::wCaptionTop, &Globals::wCaptionLeft},
    {"Grid", &Globals::wGridWidth, &Globals::wGridHeight, &Globals::wGridTop, &Globals::wGridLeft},
    {"Rotate", &Globals::wRotateWidth, &Globals::wRotateHeight, &Globals::wRotateTop, &Globals::wRotateLeft},
    {"Size", &Globals::wSizeWidth, &Globals::wSizeHeight, &Globals::wSizeTop, &Globals::wSizeLeft},
};

struct Flag {
    const char *key;
    bool *value;
};

const Flag flags[] = {
    {"showCaptionOnOpen", &Globals::showCaptionOnOpen},
    {"showGridOnOpen", &Globals::showGridOnOpen},
    {"showRotateOnOpen", &Globals::showRotateOnOpen},
    {"showSizeOnOpen", &Globals::showSizeOnOpen},
};

// Thrown when a member cannot be taken; ends the reading.
struct StopReading {};

// Only a JSON integer that fits 64 signed bits counts: a fraction would be
// truncated and a huge number is not representable.
int64_t readInteger(const json &object, const std::string &key)
{
    auto it = object.find(key);
    if (it == object.end())
        throw StopReading();
    if (it->is_number_unsigned()) {
        if (it->get<uint64_t>() > uint64_t(std::numeric_limits<int64_t>::max()))
            throw StopReading();
        return int64_t(it->get<uint64_t>());
    }
    if (!it->is_number_integer())
        throw StopReading();
    return it->get<int64_t>();
}

bool readBoolean(const json &object, const std::string &key)
{
    auto it = object.find(key);
    if (it == object.end() || !it->is_boolean())
        throw StopReading();
    return it->get<bool>();
}

} // namespace

std::string PrefsFile::write()
{
    json object = json::object();
    object["MainWidth"] = Globals::MainWidth;
    object["MainHeight"] = Globals::MainHeight;
    object["MainTop"] = Globals::MainTop;
    object["MainLeft"] = Globals::MainLeft;
    for (const auto &window : toolWindows) {
        const std::string prefix = window.prefix;
        object[prefix + "Width"] = *window.width;
        object[prefix + "Height"] = *window.height;
        object[prefix + "Top"] = *window.top;
        object[prefix + "Left"] = *window.left;
    }
    for (const auto &flag : flags)
        object[flag.key] = *flag.value;
    return object.dump();
}

void PrefsFile::read(const std::string &text)
{
    const json object = json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (!object.is_object())
        return;
    try {
        Globals::MainHeight = readInteger(object, "MainHeight");
        Globals::MainLeft = readInteger(object, "MainLeft");
        Globals::MainTop = readInteger(object, "MainTop");
        Globals::MainWidth = readInteger(object, "MainWidth");
        for (const auto &window : toolWindows) {
            const std::string prefix = window.prefix;
            if (readInteger(object, prefix + "Width") > 50) {
                *window.width = readInteger(object, prefix + "Width");
                *window.height = readInteger(object, prefix + "Height");
                *window.top = readInteger(object, prefix + "Top");
                *window.left = readInteger(object, prefix + "Left");
            }
        }
        for (const auto &flag : flags)
            *flag.value = readBoolean(object, flag.key);
    } catch (const StopReading &) {
        // A damaged or foreign file: keep what was read so far.
    }
}
