/*
 * Finds the window class that belongs to a record and forwards to that class's own accessor, so
 * callers need only the record.
 */
#include "palettes/toolwindows.h"

#include "palettes/captionedit.h"
#include "palettes/wgrid.h"
#include "palettes/wobjectsize.h"
#include "palettes/wrotatetool.h"

namespace {

// Each record with its window class's two accessors.
struct Accessors {
    const ToolWindowRecord *record;
    ToolWindow *(*singleInstance)();
    ToolWindow *(*existing)();
};

template <class Window>
constexpr Accessors accessorsOf(const ToolWindowRecord &record)
{
    // The lambdas give all four classes one pointer type, though CaptionEdit::instance takes a
    // modality; called this way, it uses its default, non-modal.
    return {&record, [] { return static_cast<ToolWindow *>(Window::instance()); },
            [] { return static_cast<ToolWindow *>(Window::existing()); }};
}

const Accessors windows[] = {
    accessorsOf<CaptionEdit>(ToolWindowRecord::Caption),
    accessorsOf<wGrid>(ToolWindowRecord::Grid),
    accessorsOf<wRotateTool>(ToolWindowRecord::Rotate),
    accessorsOf<wObjectSize>(ToolWindowRecord::ObjectSize),
};

const Accessors &accessorsFor(const ToolWindowRecord &record)
{
    // Records are matched by address, not by content, so callers must pass the ToolWindowRecord
    // object itself and not a copy.
    for (const Accessors &window : windows)
        if (window.record == &record)
            return window;
    // Every record is one of the four.
    Q_UNREACHABLE();
}

} // namespace

ToolWindow *ToolWindows::singleInstance(const ToolWindowRecord &record)
{
    return accessorsFor(record).singleInstance();
}

ToolWindow *ToolWindows::existing(const ToolWindowRecord &record)
{
    return accessorsFor(record).existing();
}
