/*
 * Turns the window state in Globals into JSON text and back, with two tables of pointers tying
 * member names to variables. write() walks the tables in order, and the ordered JSON type keeps
 * that order in the text. read() walks the same tables but assigns as it goes, so the order of its
 * reads decides what survives a bad member.
 */
#include "shell/prefsfile.h"

#include "shell/globals.h"
#include "shell/jsonfields.h"

#include <cstdint>

using json = JsonFields::json;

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

// Throws StopReading, which read() catches, so the exception does not reach its callers.
int64_t readInteger(const JsonFields::document &object, const std::string &key)
{
    const auto value = JsonFields::integer(object, key);
    if (!value)
        throw StopReading();
    return *value;
}

bool readBoolean(const JsonFields::document &object, const std::string &key)
{
    const auto value = JsonFields::boolean(object, key);
    if (!value)
        throw StopReading();
    return *value;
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
    const JsonFields::document object = JsonFields::parse(text);
    // Refused text comes back as a discarded value, which is not an object either, so nothing
    // changes.
    if (!object.is_object())
        return;
    try {
        // Each value is stored before the next is read: with MainTop missing, MainHeight and
        // MainLeft are already replaced, while MainWidth and all later members stay as they were.
        Globals::MainHeight = readInteger(object, "MainHeight");
        Globals::MainLeft = readInteger(object, "MainLeft");
        Globals::MainTop = readInteger(object, "MainTop");
        Globals::MainWidth = readInteger(object, "MainWidth");
        for (const auto &window : toolWindows) {
            const std::string prefix = window.prefix;
            // A width of 50 or less skips the whole group, so its other three members may even be
            // missing; a missing width still ends the reading. At 51 the width is stored first and
            // stays even if the height is then missing.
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
