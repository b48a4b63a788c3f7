#!/usr/bin/env bash
# Runs the real editor in X servers of its own (with-x.sh): without a window
# manager, under openbox and under metacity, side by side, each time through
# the checks of editor_checks.sh (starting, quitting, window places and
# sizes across restarts, how the windows are framed, moved and closed,
# input on the real canvas).  Each run's output is shown once all are done.
#   run_editor.sh EDITOR SCREENPROBE WMREQUEST
set -u
editor="$1"
probe="$2"
wmrequest="$3"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

modes=(plain openbox metacity)
pids=()
for mode in "${modes[@]}"; do
    mkdir -p "$work/$mode"
    wm=()
    [ "$mode" != plain ] && wm=(--wm="$mode")
    "$here/with-x.sh" "${wm[@]}" "$here/editor_checks.sh" "$mode" "$editor" "$probe" "$wmrequest" \
        "$work/$mode" > "$work/$mode.log" 2>&1 &
    pids+=($!)
done

status=0
for i in "${!modes[@]}"; do
    wait "${pids[$i]}"
    result=$?
    echo "==== ${modes[$i]}"
    cat "$work/${modes[$i]}.log"
    if [ $result -ne 0 ]; then
        echo "==== ${modes[$i]}: FAILED"
        status=1
    fi
done
[ $status -eq 0 ] && echo "all end-to-end checks passed"
exit $status
