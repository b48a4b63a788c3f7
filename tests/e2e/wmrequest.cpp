// Asks the window manager to act on a window, as a task bar or a pager
// does, by a message to the root window (the EWMH client messages):
//
//   wmrequest close WINDOW      _NET_CLOSE_WINDOW: the manager passes the
//                               request on to the program, which may close
//                               the window or refuse; it is not a kill
//   wmrequest maximize WINDOW   _NET_WM_STATE: maximised both ways
//
// WINDOW as xdotool prints it (decimal) or 0x...  The exit status says
// whether the message reached the X server, not what the manager did.

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

xcb_atom_t atomNamed(xcb_connection_t *connection, const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

int usage()
{
    std::fprintf(stderr, "usage: wmrequest close|maximize WINDOW\n");
    return 2;
}

// The source of a request that acts for the user: a pager or task bar.
constexpr uint32_t fromPager = 2;
constexpr uint32_t addState = 1;

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return usage();
    const bool close = std::strcmp(argv[1], "close") == 0;
    if (!close && std::strcmp(argv[1], "maximize") != 0)
        return usage();
    char *end = nullptr;
    const unsigned long window = std::strtoul(argv[2], &end, 0);
    if (!end || *end || window == 0) {
        std::fprintf(stderr, "wmrequest: %s is no window id\n", argv[2]);
        return 2;
    }
    int screenNumber = 0;
    xcb_connection_t *connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "wmrequest: cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem; ++i)
        xcb_screen_next(&screens);

    xcb_client_message_event_t message = {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = xcb_window_t(window);
    if (close) {
        // The time (0: now) and the source.
        message.type = atomNamed(connection, "_NET_CLOSE_WINDOW");
        message.data.data32[0] = 0;
        message.data.data32[1] = fromPager;
    } else {
        // Add both states, from the pager.
        message.type = atomNamed(connection, "_NET_WM_STATE");
        message.data.data32[0] = addState;
        message.data.data32[1] = atomNamed(connection, "_NET_WM_STATE_MAXIMIZED_HORZ");
        message.data.data32[2] = atomNamed(connection, "_NET_WM_STATE_MAXIMIZED_VERT");
        message.data.data32[3] = fromPager;
    }
    xcb_send_event(connection, 0, screens.data->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char *>(&message));
    // A round trip, so the message has reached the server before we go.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    const bool sent = !xcb_connection_has_error(connection);
    xcb_disconnect(connection);
    return sent ? 0 : 1;
}
