#!/usr/bin/env bash
# Runs the real editor in X servers of its own (with-x.sh): once without a
# window manager and once under openbox, each time through the checks of
# editor_checks.sh (starting, quitting, window places across restarts, the
# tool windows' title-bar buttons, input on the real canvas).
#   run_editor.sh EDITOR SCREENPROBE
set -u
editor="$1"
probe="$2"
here="$(cd "$(dirname "$0")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

status=0
for mode in plain managed; do
    echo "==== $mode"
    mkdir -p "$work/$mode"
    wm=()
    [ "$mode" = managed ] && wm=(--wm)
    if ! "$here/with-x.sh" "${wm[@]}" "$here/editor_checks.sh" "$mode" "$editor" "$probe" "$work/$mode"; then
        echo "==== $mode: FAILED"
        status=1
    fi
done
[ $status -eq 0 ] && echo "all end-to-end checks passed"
exit $status
