#include "platform/windowhints.h"

#include <QGuiApplication>
#include <QWidget>

#if CVMAP_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name)
{
    const xcb_intern_atom_cookie_t cookie = xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace
#endif

void WindowHints::keepOnlyCloseButton(QWidget *window)
{
#if CVMAP_HAVE_XCB
    // Only the xcb platform speaks to the window manager (the offscreen one
    // may answer for X11 too, with no connection).
    if (!window || !window->isWindow() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // The native window is made here if it does not exist yet, so the type
    // is in place before the window maps.
    const auto id = xcb_window_t(window->winId());
    const char *fallback = window->windowType() == Qt::Dialog ? "_NET_WM_WINDOW_TYPE_DIALOG"
                                                               : "_NET_WM_WINDOW_TYPE_UTILITY";
    const xcb_atom_t types[] = {atomNamed(connection, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                atomNamed(connection, fallback)};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, atomNamed(connection, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 2, types);
    xcb_flush(connection);
#else
    Q_UNUSED(window);
#endif
}
