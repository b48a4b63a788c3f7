#include "platform/windowhints.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#if CVMAP_HAVE_XCB
#include <xcb/xcb.h>

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <vector>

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

// WM_NORMAL_HINTS: the flag that says a gravity is given, where it stands,
// and the gravity that places the window by its content's corner.
constexpr uint32_t gravityGiven = 1u << 9;
constexpr int gravityIndex = 17;
constexpr uint32_t staticGravity = 10;

// How long a hidden window waits for the window manager to let go of it.
constexpr int withdrawalTimeoutMs = 1000;
// How long the window manager is given to say what frame it would draw.
constexpr int frameAnswerTimeoutMs = 500;

struct X11Window {
    xcb_connection_t *connection;
    xcb_window_t id;
};

// The application's X connection on the xcb platform (the offscreen one may
// answer for X11 too, with no connection); nullptr elsewhere.
xcb_connection_t *x11Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The X connection and native window of a top-level window on the xcb
// platform.  The native window is made when it does not exist yet.
std::optional<X11Window> x11Window(QWidget *window)
{
    xcb_connection_t *connection = x11Connection();
    if (!window || !window->isWindow() || !connection)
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

// The 32-bit values of a window's property, as many as it holds up to
// count; none when it has no such property.
std::vector<uint32_t> propertyValues(const X11Window &window, xcb_atom_t property, uint32_t count)
{
    xcb_get_property_reply_t *reply = xcb_get_property_reply(
        window.connection, xcb_get_property(window.connection, 0, window.id, property, XCB_GET_PROPERTY_TYPE_ANY, 0, count),
        nullptr);
    std::vector<uint32_t> values;
    if (reply && reply->format == 32) {
        const auto *first = static_cast<const uint32_t *>(xcb_get_property_value(reply));
        values.assign(first, first + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

// Whether a window manager holds the window (its WM_STATE says it is shown
// or iconic, not withdrawn).
bool managed(const X11Window &window, xcb_atom_t wmState)
{
    const std::vector<uint32_t> state = propertyValues(window, wmState, 1);
    return !state.empty() && state[0] != 0;
}

// Whether the window manager says it answers this request or property.
bool supported(xcb_connection_t *connection, xcb_window_t root, xcb_atom_t atom)
{
    const std::vector<uint32_t> atoms =
        propertyValues({connection, root}, atomNamed(connection, "_NET_SUPPORTED"), 4096);
    return std::find(atoms.begin(), atoms.end(), atom) != atoms.end();
}

// Asks the window manager what frame it would draw around a new window of
// the normal kind, on a window of our own that is never shown.
std::optional<QMargins> askForNormalFrame()
{
    xcb_connection_t *connection = x11Connection();
    if (!connection)
        return std::nullopt;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t request = atomNamed(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (!supported(connection, root, request))
        return std::nullopt;
    const X11Window probe{connection, xcb_generate_id(connection)};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe.id, root, 0, 0, 100, 100, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t normal = atomNamed(connection, "_NET_WM_WINDOW_TYPE_NORMAL");
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, probe.id, atomNamed(connection, "_NET_WM_WINDOW_TYPE"),
                        XCB_ATOM_ATOM, 32, 1, &normal);
    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = probe.id;
    message.type = request;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    // Left, right, top, bottom.
    const xcb_atom_t extents = atomNamed(connection, "_NET_FRAME_EXTENTS");
    std::vector<uint32_t> answer;
    const QDeadlineTimer deadline(frameAnswerTimeoutMs);
    while ((answer = propertyValues(probe, extents, 4)).size() < 4 && !deadline.hasExpired())
        QThread::msleep(1);
    xcb_destroy_window(connection, probe.id);
    xcb_flush(connection);
    if (answer.size() < 4)
        return std::nullopt;
    return QMargins(int(answer[0]), int(answer[2]), int(answer[1]), int(answer[3]));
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

void WindowHints::hideInPlace(QWidget *window)
{
    if (!window)
        return;
    const QPoint content = window->geometry().topLeft();
    const QPoint frame = window->frameGeometry().topLeft();
    // Where a window that the manager has not framed yet stands is not
    // known: it is left to the manager to place again.
    const bool framed = frame != content;
    window->hide();
#if CVMAP_HAVE_XCB
    const std::optional<X11Window> x11 = x11Window(window);
    if (!x11)
        return;
    // A window whose place was set names it when it maps; one that the
    // window manager placed does not, until it is given one.
    QWindow *handle = window->windowHandle();
    if (framed && handle)
        handle->setPosition(content);
    // The manager lets go of a hidden window in its own time, and may move
    // it as it does.
    const xcb_atom_t wmState = atomNamed(x11->connection, "WM_STATE");
    const QDeadlineTimer deadline(withdrawalTimeoutMs);
    while (managed(*x11, wmState) && !deadline.hasExpired())
        QThread::msleep(1);
    if (!framed)
        return;
    // Then the unmapped window goes where its gravity takes its place from
    // when it maps again: its content's corner, or its frame's.
    const std::vector<uint32_t> hints = propertyValues(*x11, XCB_ATOM_WM_NORMAL_HINTS, 18);
    const bool byContent = hints.size() > gravityIndex && (hints[0] & gravityGiven)
                           && hints[gravityIndex] == staticGravity;
    const QPoint place = byContent ? content : frame;
    const uint32_t position[2] = {uint32_t(place.x()), uint32_t(place.y())};
    xcb_configure_window(x11->connection, x11->id, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, position);
    xcb_flush(x11->connection);
#else
    Q_UNUSED(content);
    Q_UNUSED(frame);
#endif
}

std::optional<QMargins> WindowHints::normalWindowFrame()
{
#if CVMAP_HAVE_XCB
    // The frame of the manager's theme; asked once, when first needed.
    static const std::optional<QMargins> frame = askForNormalFrame();
    return frame;
#else
    return std::nullopt;
#endif
}
