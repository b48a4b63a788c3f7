/*
 * Hands an address to the installed opener or, when none is set, to the desktop's services.
 */
#include "platform/webbrowser.h"

#include <QDesktopServices>

namespace {
std::function<bool(const QUrl &)> &opener()
{
    // Made at first use, so it is ready however early a caller comes.
    static std::function<bool(const QUrl &)> current;
    return current;
}
} // namespace

bool WebBrowser::open(const QUrl &url)
{
    if (opener())
        return opener()(url);
    return QDesktopServices::openUrl(url);
}

void WebBrowser::setOpener(std::function<bool(const QUrl &)> replacement)
{
    opener() = std::move(replacement);
}
