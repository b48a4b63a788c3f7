#include "canvas/toolwindowlink.h"

// The Caption and Rotate windows are not built yet: nothing to deliver to.
void ToolWindowLink::pushCaption(const QString &) {}
void ToolWindowLink::pushRotation(int64_t) {}
void ToolWindowLink::editCaptionModally() {}
