#pragma once
// The keyboard's state at this moment, not the state carried by an event.
// Tests set the Shift key here: under the offscreen platform the modifiers of
// the last synthetic event would otherwise stick.

#include <optional>

namespace Keyboard {

bool shiftHeld();
// Overrides the Shift state for tests; std::nullopt reads the real keyboard.
void setShiftOverride(std::optional<bool> held);

} // namespace Keyboard
