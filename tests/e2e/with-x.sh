#!/usr/bin/env bash
# Runs a command inside an X server of its own, optionally under a real
# window manager:
#   with-x.sh [--wm] command [arguments...]
# Xvfb picks a display that no other server holds and reports it (so runs
# side by side never meet); with --wm, openbox manages the windows and the
# command starts only once it has taken over the screen.  DISPLAY is set for
# the command; its exit status is returned, and both servers are stopped.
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

: > "$work/display"
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp 5>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 1 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.05
done
if [ ! -s "$work/display" ]; then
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
