#pragma once
// Opens a web address in the user's default browser.  Tests install a
// recorder in place of the browser.

#include <QUrl>
#include <functional>

namespace WebBrowser {

void open(const QUrl &url);
// Replaces the browser for tests; an empty function restores it.
void setOpener(std::function<void(const QUrl &)> opener);

} // namespace WebBrowser
