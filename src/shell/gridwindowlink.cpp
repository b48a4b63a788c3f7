#include "shell/gridwindowlink.h"

// The Grid window is not built yet: the setters only store for now.
void GridWindowLink::setSizeValue(int64_t) {}
void GridWindowLink::setLateralValue(int64_t) {}
void GridWindowLink::setLateralMaximum(int64_t) {}
void GridWindowLink::setShowGrid(bool) {}
