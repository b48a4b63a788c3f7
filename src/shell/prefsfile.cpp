/*
 * Converts the window state in Globals to JSON text and back. Both directions walk
 * ToolWindowRecord::all(), whose records hold references to the Globals, so assigning through a
 * const record still changes them. The read helpers throw StopReading on a bad member, and read()
 * catches it without undoing earlier assignments.
 */
#include "shell/prefsfile.h"

#include "shell/globals.h"
#include "shell/jsonfields.h"
#include "shell/toolwindowrecord.h"

#include <cstdint>

using json = JsonFields::json;

namespace {

// Thrown when a member cannot be taken; ends the reading.
struct StopReading {};

int64_t readInteger(const JsonFields::document &object, const std::string &key)
{
    // A number written as 800.0 is no integer here and stops the reading too.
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
    for (const ToolWindowRecord *window : ToolWindowRecord::all()) {
        const std::string prefix = window->prefsName;
        object[prefix + "Width"] = window->width;
        object[prefix + "Height"] = window->height;
        object[prefix + "Top"] = window->top;
        object[prefix + "Left"] = window->left;
    }
    for (const ToolWindowRecord *window : ToolWindowRecord::all())
        object[window->showOnOpenKey] = window->showOnOpen;
    return object.dump();
}

void PrefsFile::read(const std::string &text)
{
    const JsonFields::document object = JsonFields::parse(text);
    if (!object.is_object())
        return;
    try {
        // The order decides what survives a bad file: with MainTop missing, MainHeight and
        // MainLeft are already new, while MainWidth, the tool windows and the flags keep their old
        // values.
        Globals::MainHeight = readInteger(object, "MainHeight");
        Globals::MainLeft = readInteger(object, "MainLeft");
        Globals::MainTop = readInteger(object, "MainTop");
        Globals::MainWidth = readInteger(object, "MainWidth");
        for (const ToolWindowRecord *window : ToolWindowRecord::all()) {
            const std::string prefix = window->prefsName;
            // A width of 50 or less keeps all four old values, and Height, Top and Left are not
            // even looked up, so their absence does not stop the reading; a missing Width does.
            if (readInteger(object, prefix + "Width") > 50) {
                window->width = readInteger(object, prefix + "Width");
                window->height = readInteger(object, prefix + "Height");
                window->top = readInteger(object, prefix + "Top");
                window->left = readInteger(object, prefix + "Left");
            }
        }
        for (const ToolWindowRecord *window : ToolWindowRecord::all())
            window->showOnOpen = readBoolean(object, window->showOnOpenKey);
    } catch (const StopReading &) {
        // A damaged or foreign file: keep what was read so far.
    }
}
