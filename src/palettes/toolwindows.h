#pragma once
// The tool window that a record names, for code that walks the records and
// not the window classes one by one.

#include "palettes/toolwindow.h"

namespace ToolWindows {

// The single instance of the window the record names; a closed one is
// built and opened.
ToolWindow *singleInstance(const ToolWindowRecord &record);
// The open window the record names, or nullptr; never opens one.
ToolWindow *existing(const ToolWindowRecord &record);

} // namespace ToolWindows
