#pragma once
// The preference file's format: one compact JSON object of 24 members (window
// geometry and show-at-next-start flags), no line end after it.  The writer
// and the reader work on the window state in Globals and touch no file.

#include <string>

namespace PrefsFile {

// The file's text from the current window state.
std::string write();

// Reads text into the window state.  Reading stops silently at the first
// member that is missing or not of its type (or when the text is not a JSON
// object); what was read before that keeps its new value.
void read(const std::string &text);

} // namespace PrefsFile
