#!/usr/bin/env bash
# Runs the real editor in X servers of its own (with-x.sh): once without a
# window manager, once under openbox and once under metacity, each time
# through the checks of editor_checks.sh (starting, quitting, window places
# across restarts, how the windows are framed, moved and closed, input on
# the real canvas).
#   run_editor.sh EDITOR SCREENPROBE WMREQUEST
set -u
editor="$1"
probe="$2"
wmrequest="$3"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

status=0
for mode in plain openbox metacity; do
    echo "==== $mode"
    mkdir -p "$work/$mode"
    wm=()
    [ "$mode" != plain ] && wm=(--wm="$mode")
    if ! "$here/with-x.sh" "${wm[@]}" "$here/editor_checks.sh" "$mode" "$editor" "$probe" "$wmrequest" \
        "$work/$mode"; then
        echo "==== $mode: FAILED"
        status=1
    fi
done
[ $status -eq 0 ] && echo "all end-to-end checks passed"
exit $status
