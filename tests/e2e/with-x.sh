#!/usr/bin/env bash
# Runs a command inside an X server of its own, optionally under a real
# window manager:
#   with-x.sh [--wm] command [arguments...]
# Xvfb takes a display that no other server holds, one picked at random far
# above the low numbers that desktops and other tools assume (so runs side
# by side never meet); with --wm, openbox manages the windows and the
# command starts only once it has taken over the screen.  DISPLAY is set for
# the command; its exit status is returned, and both servers are stopped.
# Should the X server end before the command does, that is said.
set -u
wm=0
if [ "${1:-}" = "--wm" ]; then
    wm=1
    shift
fi
[ $# -gt 0 ] || { echo "usage: with-x.sh [--wm] command [arguments...]" >&2; exit 2; }

work="$(mktemp -d)"
xvfb_pid=""
wm_pid=""
stop() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null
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

if [ "$wm" -eq 1 ]; then
    openbox --sm-disable --startup "touch $work/wm-ready" >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    for _ in $(seq 1 100); do
        [ -e "$work/wm-ready" ] && break
        sleep 0.05
    done
    if [ ! -e "$work/wm-ready" ]; then
        echo "the window manager did not start:" >&2
        cat "$work/openbox.log" >&2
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
