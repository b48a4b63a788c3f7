#include "platform/webbrowser.h"

#include <QDesktopServices>

namespace {
std::function<void(const QUrl &)> &opener()
{
    static std::function<void(const QUrl &)> current;
    return current;
}
} // namespace

void WebBrowser::open(const QUrl &url)
{
    if (opener())
        opener()(url);
    else
        QDesktopServices::openUrl(url);
}

void WebBrowser::setOpener(std::function<void(const QUrl &)> replacement)
{
    opener() = std::move(replacement);
}
