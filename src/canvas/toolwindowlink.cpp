#include "canvas/toolwindowlink.h"

#include "palettes/captionedit.h"
#include "palettes/wrotatetool.h"
#include "platform/dialogs.h"

// The pushes go through the windows' guarded setters, which show the value
// without writing it back into the object.

void ToolWindowLink::pushCaption(const QString &caption)
{
    CaptionEdit::instance()->setCaption(caption);
}

void ToolWindowLink::pushRotation(int64_t tenths)
{
    wRotateTool::instance()->setRotation(tenths);
}

void ToolWindowLink::editCaptionModally()
{
    Dialogs::current().runModal(CaptionEdit::instance());
}
