#pragma once
// Opens a web address in the user's default browser.  Tests install a
// recorder in place of the browser.

#include <QUrl>
#include <functional>

namespace WebBrowser {

// False when no browser could be started for the address.
bool open(const QUrl &url);
// Replaces the browser for tests (it answers whether one started); an
// empty function restores it.
void setOpener(std::function<bool(const QUrl &)> opener);

} // namespace WebBrowser
