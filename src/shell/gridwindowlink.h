#pragma once
// How the grid setters of Globals reach the Grid window's controls while that
// window is open.  Kept apart so the settings module needs no widget header.

#include <cstdint>

namespace GridWindowLink {

void setSizeValue(int64_t value);      // slGridSize's value
void setLateralValue(int64_t value);   // slGridHorzontal's value
void setLateralMaximum(int64_t value); // slGridHorzontal's maximum
void setShowGrid(bool checked);        // dbGrid's value

} // namespace GridWindowLink
