#pragma once
// How the canvas reaches the Caption and Rotate windows.  The canvas decides
// when (it checks the windows' open flags); these only deliver.  Kept apart
// so the canvas needs no tool-window header.

#include <QString>
#include <cstdint>

namespace ToolWindowLink {

// Puts a clicked object's caption into the open Caption window.
void pushCaption(const QString &caption);
// Puts a clicked object's rotation, in tenths of a radian, into the open
// Rotate window.
void pushRotation(int64_t tenths);
// Shows the Caption window modally, opening it if needed; returns when it
// has closed.
void editCaptionModally();

} // namespace ToolWindowLink
