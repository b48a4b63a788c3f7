# Driving the real editor under X with xdotool, as a user drives it, and
# reading back what the X server and the window manager hold: sourced by the
# end-to-end checks, the end-to-end session and the screenshot script.  Each
# helper that waits returns non-zero, with a line on stderr, when the editor
# does not answer.

# Waits up to ten seconds for a condition (a command line).
await() {
    for _ in $(seq 1 100); do
        eval "$1" && return 0
        sleep 0.1
    done
    return 1
}

# The visible window with exactly this title, once there is one.
find_window() {
    local found
    for _ in $(seq 1 100); do
        found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.1
    done
    echo "no window '$1' appeared" >&2
    return 1
}

# Waits until the window manager has made this window the active one.
await_active() {
    await "[ \"\$(xdotool getactivewindow 2>/dev/null)\" = \"$1\" ]" && return 0
    echo "window $1 did not take the focus" >&2
    return 1
}

# A click at a point of a window.  (No --sync on the move: it would wait for
# ever when the pointer is there already.)
click_at() {
    xdotool mousemove --window "$1" "$2" "$3"
    sleep 0.2
    xdotool click 1
    sleep 0.2
}

# Drags whatever lies under a point of a window by dx, dy.  The canvas takes
# hold of an object at the first step of a drag and moves it only from the
# second on, so the first step is one pixel and the object then follows the
# pointer exactly.
#   drag_by <window> <x> <y> <dx> <dy>
drag_by() {
    xdotool mousemove --sync --window "$1" "$2" "$3"
    sleep 0.1
    xdotool mousedown 1
    sleep 0.2
    xdotool mousemove --sync --window "$1" $(($2 + 1)) $(($3 + 1))
    sleep 0.2
    xdotool mousemove --sync --window "$1" $(($2 + 1 + $4)) $(($3 + 1 + $5))
    sleep 0.2
    xdotool mouseup 1
    sleep 0.2
}

# Answers the file dialog with this title (Qt's own, which opens with the
# focus in its file-name field) by typing a path in place of whatever the
# field holds, and waits for it to close.
answer_file_dialog() {
    local title="$1" path="$2" dialog
    dialog=$(find_window "$title") || return 1
    await_active "$dialog" || return 1
    sleep 0.3
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 15 "$path"
    sleep 0.3
    xdotool key Return
    await "! xdotool search --onlyvisible --name '^$title\$' >/dev/null 2>&1" && return 0
    echo "the '$title' dialog did not close" >&2
    return 1
}

# The client area of a window on the screen: left top width height.
client_geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
                              /^ *Width:/ {w=$NF} /^ *Height:/ {h=$NF} END {print x, y, w, h}'
}

# The frame that the window manager drew around a window: left right top
# bottom.
frame_extents() {
    xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ,
}

# Whether the window manager lets the user do this to a window (MOVE,
# CLOSE, RESIZE, MINIMIZE, MAXIMIZE).
allows() {
    xprop -id "$1" _NET_WM_ALLOWED_ACTIONS | grep -q "_NET_WM_ACTION_$2"
}

# Keys go through the X server's test extension to the focused window, and
# every key is let go afterwards, so none stays held for the next start.
press_keys() {
    xdotool key "$@"
    xdotool keyup ctrl shift q 2>/dev/null
}

# Waits for a file that is being written to be whole: present, not empty,
# and the same size twice.
await_file() {
    await "[ -s \"$1\" ]" || return 1
    local before=-1 now
    for _ in $(seq 1 50); do
        now=$(stat -c %s "$1")
        [ "$now" = "$before" ] && return 0
        before=$now
        sleep 0.1
    done
    return 1
}
