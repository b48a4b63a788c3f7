#include "platform/windowhints.h"

#include <QGuiApplication>
#include <QWidget>

#if CVMAP_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

// The bits of the Motif hints that say which functions and decorations the
// frame offers.
enum : uint32_t {
    motifFunctionsGiven = 1u << 0,
    motifDecorationsGiven = 1u << 1,
};
enum : uint32_t {
    motifResize = 1u << 1,
    motifMove = 1u << 2,
    motifClose = 1u << 5,
};
enum : uint32_t {
    motifBorder = 1u << 1,
    motifResizeHandles = 1u << 2,
    motifTitle = 1u << 3,
    motifMenu = 1u << 4,
};

struct X11Window {
    xcb_connection_t *connection;
    xcb_window_t id;
};

// The X connection and native window of a top-level window on the xcb
// platform (the offscreen one may answer for X11 too, with no connection).
// The native window is made when it does not exist yet.
std::optional<X11Window> x11Window(QWidget *window)
{
    if (!window || !window->isWindow() || QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return std::nullopt;
    return X11Window{connection, xcb_window_t(window->winId())};
}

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

void WindowHints::announce(QWidget *window)
{
#if CVMAP_HAVE_XCB
    const std::optional<X11Window> x11 = x11Window(window);
    if (!x11)
        return;
    const xcb_atom_t type = atomNamed(x11->connection, window->windowType() == Qt::Dialog
                                                          ? "_NET_WM_WINDOW_TYPE_DIALOG"
                                                          : "_NET_WM_WINDOW_TYPE_UTILITY");
    xcb_change_property(x11->connection, XCB_PROP_MODE_REPLACE, x11->id,
                        atomNamed(x11->connection, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 1, &type);
    // Flags, functions, decorations, input mode, status.
    const bool resizable = window->minimumSize() != window->maximumSize();
    const uint32_t motif[5] = {motifFunctionsGiven | motifDecorationsGiven,
                               motifMove | motifClose | (resizable ? uint32_t(motifResize) : 0u),
                               motifBorder | motifTitle | motifMenu | (resizable ? uint32_t(motifResizeHandles) : 0u),
                               0, 0};
    const xcb_atom_t motifHints = atomNamed(x11->connection, "_MOTIF_WM_HINTS");
    xcb_change_property(x11->connection, XCB_PROP_MODE_REPLACE, x11->id, motifHints, motifHints, 32, 5, motif);
    xcb_flush(x11->connection);
#else
    Q_UNUSED(window);
#endif
}
