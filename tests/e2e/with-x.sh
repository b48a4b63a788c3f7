#!/usr/bin/env bash
# Runs a command inside an X server of its own, optionally under a real
# window manager:
#   with-x.sh [--wm[=openbox|metacity]] command [arguments...]
# Xvfb takes a display that no other server holds, one picked at random far
# above the low numbers that desktops and other tools assume (so runs side
# by side never meet); with --wm, openbox (or the manager named) manages the
# windows and the command starts only once it has taken over the screen.
# metacity runs on a session bus of its own, as on a desktop.  DISPLAY is
# set for the command; its exit status is returned, and the servers are
# stopped.  Should the X server end before the command does, that is said.
set -u
wm=""
case "${1:-}" in
    --wm) wm=openbox; shift ;;
    --wm=openbox | --wm=metacity) wm="${1#--wm=}"; shift ;;
    --wm=*) echo "with-x.sh: no such window manager: ${1#--wm=}" >&2; exit 2 ;;
esac
[ $# -gt 0 ] || { echo "usage: with-x.sh [--wm[=openbox|metacity]] command [arguments...]" >&2; exit 2; }

work="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
stop() {
    # metacity is stopped by its own id, so that dbus-run-session sees it
    # end and ends the bus; both are given a moment before the X server,
    # whose end they would follow anyway, goes.
    if [ -s "$work/wm.pid" ]; then
        kill "$(cat "$work/wm.pid")" 2>/dev/null
    elif [ -n "$wm_pid" ]; then
        kill "$wm_pid" 2>/dev/null
    fi
    for _ in $(seq 1 50); do
        [ -n "$wm_pid" ] && kill -0 "$wm_pid" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap stop EXIT

# Starts Xvfb on display $1; it reports the display once it is ready, or
# ends at once when another server holds it.
start_xvfb() {
    : > "$work/display"
    Xvfb ":$1" -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 1 100); do
        [ -s "$work/display" ] && return 0
        kill -0 "$xvfb_pid" 2>/dev/null || break
        sleep 0.05
    done
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    return 1
}
started=0
for _ in $(seq 1 20); do
    display=$((200 + RANDOM % 800))
    [ -e "/tmp/.X$display-lock" ] && continue
    start_xvfb "$display" && { started=1; break; }
done
if [ $started -eq 0 ]; then
    echo "the X server did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n 1 "$work/display")"

# A window manager has taken over the screen once it names its check window
# on the root window.
wm_ready() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"
}
if [ -n "$wm" ]; then
    case "$wm" in
        # Nothing of the desktop's autostart runs beside it.
        openbox) openbox --sm-disable --startup true >"$work/wm.log" 2>&1 & ;;
        # Settings from their defaults, held in memory, and no accessibility
        # bridge: nothing but the manager starts on the bus, and nothing is
        # left behind.  The manager's own id is kept, so that stopping it
        # lets the bus end with it.
        metacity)
            GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 dbus-run-session -- \
                sh -c 'echo $$ > "$1"; exec metacity --sm-disable --no-composite' sh "$work/wm.pid" \
                >"$work/wm.log" 2>&1 & ;;
    esac
    wm_pid=$!
    for _ in $(seq 1 200); do
        wm_ready && break
        sleep 0.05
    done
    if ! wm_ready; then
        echo "the window manager ($wm) did not start:" >&2
        cat "$work/wm.log" >&2
        exit 1
    fi
fi

"$@"
status=$?
if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "the X server on $DISPLAY ended before the command did:" >&2
    tail -n 20 "$work/xvfb.log" >&2
fi
exit $status
