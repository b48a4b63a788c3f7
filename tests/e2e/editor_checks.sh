#!/usr/bin/env bash
# The end-to-end checks of the real editor, run inside an X server of their
# own by run_editor.sh:
#   editor_checks.sh plain|openbox|metacity EDITOR SCREENPROBE WMREQUEST WORKDIR
# "plain" means no window manager; otherwise the one named runs.
set -u
mode="$1"
editor="$2"
probe="$3"
wmrequest="$4"
work="$5"
managed=0
[ "$mode" != plain ] && managed=1
# find_window and await.
source "$(cd "$(dirname "$0")" && pwd)/driving.sh"

export XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/runtime"
export HOME="$work/home"
export QT_QPA_PLATFORM=xcb
mkdir -p "$XDG_RUNTIME_DIR" "$HOME" && chmod 700 "$XDG_RUNTIME_DIR"
prefs="$XDG_CONFIG_HOME/Halvorix Software/DU-Vid-Edov/ZU-Roz.json"
mkdir -p "$(dirname "$prefs")"
screen_width=1280
screen_height=1024

fail() {
    echo "FAILED: $*"
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    [ -s "$work/editor.log" ] && { echo "the editor said:"; tail -n 20 "$work/editor.log"; }
    # Leave a picture of the screen behind for whoever reads the log.
    xwd -root -silent > "$work/failed.xwd" 2>/dev/null && "$probe" "$work/failed.xwd" png "$work/failed.png" \
        && echo "screen at the failure: $work/failed.png"
    exit 1
}

# The preference file with every key, the window places given as
#   left top width height  for the main, Caption, Grid, Rotate and Size windows
# and the four show-on-open flags.
write_prefs() {
    local m=($1) c=($2) g=($3) r=($4) s=($5) shows=($6)
    printf '{"MainWidth":%s,"MainHeight":%s,"MainTop":%s,"MainLeft":%s,' "${m[2]}" "${m[3]}" "${m[1]}" "${m[0]}" > "$prefs"
    local name place
    for name in Caption Grid Rotate Size; do
        case $name in
            Caption) place=("${c[@]}") ;;
            Grid) place=("${g[@]}") ;;
            Rotate) place=("${r[@]}") ;;
            Size) place=("${s[@]}") ;;
        esac
        printf '"%sWidth":%s,"%sHeight":%s,"%sTop":%s,"%sLeft":%s,' \
            $name "${place[2]}" $name "${place[3]}" $name "${place[1]}" $name "${place[0]}" >> "$prefs"
    done
    printf '"showCaptionOnOpen":%s,"showGridOnOpen":%s,"showRotateOnOpen":%s,"showSizeOnOpen":%s}' \
        "${shows[0]}" "${shows[1]}" "${shows[2]}" "${shows[3]}" >> "$prefs"
}

pref() {
    grep -o "\"$1\":[^,}]*" "$prefs" | cut -d: -f2
}

# How a window announces itself and how the manager frames it:
#   check_framed WINDOW NAME UTILITY|DIALOG resizable|fixed
# Its type is that alone; it asks (the Motif hints' functions) to move and
# close, to resize where it resizes, and for nothing else; the manager gives
# it a title bar and lets it be moved and closed.  metacity offers what the
# window asks for; openbox offers minimise to every utility window and
# dialog, and maximise to those that resize, whatever they ask.
check_framed() {
    local window="$1" name="$2" type="$3" size="$4" types functions want top
    types=$(xprop -id "$window" _NET_WM_WINDOW_TYPE | sed -n 's/.*= //p')
    [ "$types" = "_NET_WM_WINDOW_TYPE_$type" ] || fail "the $name window calls itself $types"
    # Flags, functions, decorations, input mode, status; move 4, close 32,
    # resize 2.
    functions=$(xprop -id "$window" _MOTIF_WM_HINTS | sed -n 's/.*= //p' | cut -d, -f2 | tr -d ' ')
    want=$((4 | 32))
    [ "$size" = resizable ] && want=$((want | 2))
    [ -n "$functions" ] && [ $((functions)) -eq $want ] \
        || fail "the $name window asks for the frame functions '$functions', not $(printf 0x%x $want)"
    echo "$name: $(xprop -id "$window" _NET_WM_ALLOWED_ACTIONS | sed -n 's/.*= //p')"
    allows "$window" MOVE && allows "$window" CLOSE || fail "the $name window cannot be moved and closed"
    if [ "$size" = resizable ]; then
        allows "$window" RESIZE || fail "the $name window cannot be resized"
    else
        allows "$window" RESIZE && fail "the $name window can be resized"
    fi
    if [ "$mode" = metacity ]; then
        allows "$window" MINIMIZE || allows "$window" MAXIMIZE && fail "the $name window can be minimised or maximised"
    fi
    read -r _ _ top _ < <(frame_extents "$window")
    [ "${top:-0}" -ge 10 ] || fail "the $name window has no title bar"
}

# Drags a window by the middle of its title bar so that its frame's corner
# lands at x, y, and checks that it went there:
#   drag_title WINDOW NAME X Y
drag_title() {
    local window="$1" name="$2" to_x="$3" to_y="$4" x y w h left top grab_x grab_y dx dy step
    read -r x y w h < <(client_geometry "$window")
    read -r left _ top _ < <(frame_extents "$window")
    grab_x=$((x + w / 2))
    grab_y=$((y - top / 2))
    dx=$((to_x + left - x))
    dy=$((to_y + top - y))
    xdotool mousemove $grab_x $grab_y
    sleep 0.1
    xdotool mousedown 1
    sleep 0.1
    for step in 1 2 3 4 5; do
        xdotool mousemove $((grab_x + dx * step / 5)) $((grab_y + dy * step / 5))
        sleep 0.05
    done
    sleep 0.1
    xdotool mouseup 1
    sleep 0.3
    read -r x y w h < <(client_geometry "$window")
    [ $((x - left)) -eq "$to_x" ] && [ $((y - top)) -eq "$to_y" ] \
        || fail "the $name window, dragged by its title bar to $to_x,$to_y, stands at $((x - left)),$((y - top))"
}

# Asks the window manager to close a window, as a task bar does, and waits
# until it is gone.
close_by_request() {
    "$wmrequest" close "$1" || fail "the close request could not be sent"
    await "! xwininfo -id $1 2>/dev/null | grep -q IsViewable" \
        || fail "the $2 window did not close when the window manager asked"
}

focus() {
    if [ $managed -eq 1 ]; then
        xdotool windowactivate --sync "$1" >/dev/null 2>&1 || xdotool windowfocus --sync "$1"
    else
        xdotool windowfocus --sync "$1"
    fi
    sleep 0.2
}

# With the main window's content at 900 x 560: adds an orange cone, which
# lands at 10,10 on the canvas, and chooses Edit Caption, the first entry of
# its context menu.
edit_caption_of_a_new_cone() {
    local mx my mw mh menu
    read -r mx my mw mh < <(client_geometry "$main")
    menu=$((mh - 560))
    focus "$main"
    xdotool mousemove $((mx + 31)) $((my + menu + 23)) click 1
    sleep 0.3
    xdotool mousemove $((mx + 113 + 30)) $((my + menu + 30)) click 3
    sleep 0.5
    press_keys Down Return
}

# Under a window manager, waits until it has framed the window (the editor
# learns its frame from this property).
wait_for_frame() {
    [ $managed -eq 1 ] || return 0
    await "xprop -id $1 _NET_FRAME_EXTENTS 2>/dev/null | grep -q '='" \
        || fail "the window manager did not frame window $1"
}

# Starts the editor and waits for its main window and the tool windows named.
start_editor() {
    "$editor" 2>>"$work/editor.log" &
    pid=$!
    main=$(find_window "Corvatel Map Tool") || fail "the main window did not appear"
    wait_for_frame "$main"
    local title window
    for title in "$@"; do
        window=$(find_window "$title") || fail "the $title window did not appear"
        wait_for_frame "$window"
    done
    # Let the editor take in its frames and finish painting.
    sleep 0.5
}

quit_editor() {
    focus "$main"
    press_keys ctrl+q
    for _ in $(seq 1 100); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$pid" 2>/dev/null && fail "the editor did not quit on Ctrl+Q"
    wait "$pid"
    local status=$?
    pid=""
    [ $status -eq 0 ] || fail "the editor ended with status $status"
    [ -s "$prefs" ] || fail "no preference file was written"
}

shoot() {
    xwd -root -silent > "$work/screen.xwd" || fail "the screen could not be read"
}

# How many pixels of a rectangle of the last shot have a colour.
count() {
    "$probe" "$work/screen.xwd" count "$@"
}

all_tool_windows=(Caption Grid Rotate "Object Size")

echo "== first start, no preference file"
rm -f "$prefs"
start_editor
# The window opens at its designed size, 942 x 554 below the menu bar.
read -r _ _ _ h < <(client_geometry "$main")
menu_bar=$((h - 554))
quit_editor
grep -q '"showGridOnOpen":false' "$prefs" || fail "unexpected flags: $(cat "$prefs")"

echo "== the Grid window comes back as the preference file asks"
sed -i 's/"showGridOnOpen":false/"showGridOnOpen":true/' "$prefs"
start_editor Grid
quit_editor
grep -q '"showGridOnOpen":true' "$prefs" || fail "the Grid window's flag was lost"
grep -q '"GridHeight":292' "$prefs" || fail "the Grid window's geometry was not kept"

echo "== windows left alone come back exactly where they were, start after start"
write_prefs "40 60 900 560" "980 40 260 64" "980 160 274 292" "980 500 250 72" "980 620 274 181" \
    "true true true true"
stored="$(cat "$prefs")"
for start in 1 2 3 4; do
    start_editor "${all_tool_windows[@]}"
    quit_editor
    [ "$(cat "$prefs")" = "$stored" ] || fail "start $start stored other places:
  before: $stored
  after:  $(cat "$prefs")"
done
echo "kept: $stored"

if [ $managed -eq 1 ]; then
    echo "== the tool windows are utility windows that move by their title bars and close when asked"
    write_prefs "40 60 900 560" "980 40 260 64" "980 160 274 292" "980 500 250 72" "980 620 274 181" \
        "true true true true"
    start_editor "${all_tool_windows[@]}"
    actions=$(xprop -id "$main" _NET_WM_ALLOWED_ACTIONS)
    case "$actions" in *MINIMIZE*MAXIMIZE* | *MAXIMIZE*MINIMIZE*) ;; *)
        fail "the main window lost its minimise or maximise button: $actions" ;;
    esac
    # Each is dragged 500 to the left and 100 down: over the main window,
    # away from every edge that the manager might hold it to.
    expected_places=""
    for title in "${all_tool_windows[@]}"; do
        window=$(find_window "$title")
        check_framed "$window" "$title" UTILITY resizable
        read -r x y _ _ < <(client_geometry "$window")
        read -r left _ top _ < <(frame_extents "$window")
        to_x=$((x - left - 500))
        to_y=$((y - top + 100))
        drag_title "$window" "$title" $to_x $to_y
        expected_places="$expected_places $to_x $to_y"
        close_by_request "$window" "$title"
    done
    # Opened again from the Window menu, at the places they were closed at,
    # and closed by Alt+F4.
    for shortcut in ctrl+shift+c ctrl+shift+g ctrl+shift+r ctrl+shift+o; do
        focus "$main"
        press_keys $shortcut
        await '[ "$(xdotool getactivewindow 2>/dev/null)" != "$main" ]' || fail "$shortcut opened no tool window"
        window=$(xdotool getactivewindow)
        wait_for_frame "$window"
        press_keys alt+F4
        await "! xwininfo -id $window 2>/dev/null | grep -q IsViewable" \
            || fail "Alt+F4 did not close the tool window that $shortcut opened"
    done
    quit_editor
    # Each went through its own Close: its place stored, its flag cleared.
    stored_places=""
    for key in Caption Grid Rotate Size; do
        stored_places="$stored_places $(pref ${key}Left) $(pref ${key}Top)"
    done
    [ "$stored_places" = "$expected_places" ] \
        || fail "the closed windows stored the places$stored_places, not$expected_places"
    grep -q '"showCaptionOnOpen":false,"showGridOnOpen":false,"showRotateOnOpen":false,"showSizeOnOpen":false' \
        "$prefs" || fail "a tool window closed by the window manager still counts as open: $(cat "$prefs")"

    echo "== the About box is a modal dialog that moves by its title bar and closes when asked, by Alt+F4 and by Return"
    write_prefs "40 60 900 560" "0 0 0 0" "980 160 274 292" "0 0 0 0" "0 0 0 0" "false true false false"
    start_editor Grid
    for closing in request alt+F4 Return; do
        focus "$main"
        press_keys alt+h a
        about=$(find_window "About DU-Vid Edov") || fail "the About box did not appear"
        wait_for_frame "$about"
        await_active "$about" || fail "the About box did not take the focus"
        if [ $closing = request ]; then
            check_framed "$about" About DIALOG fixed
            xprop -id "$about" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "the About box is not modal"
            drag_title "$about" About 300 200
            close_by_request "$about" About
        else
            press_keys $closing
            await "! xwininfo -id $about 2>/dev/null | grep -q IsViewable" || fail "$closing did not close the About box"
        fi
    done
    echo "== the windows carry the editor's icon"
    for window in "$main" "$(find_window Grid)"; do
        case "$(xprop -id "$window" _NET_WM_ICON)" in *"Icon (48 x 48)"*"Icon (64 x 64)"*) ;; *)
            fail "a window carries no icon of 48 and 64 pixels" ;;
        esac
    done
    quit_editor

    echo "== notices and questions are dialogs that move by their title bars and close when asked"
    write_prefs "40 60 900 560" "0 0 0 0" "0 0 0 0" "0 0 0 0" "0 0 0 0" "false false false false"
    start_editor
    read -r mx my mw mh < <(client_geometry "$main")
    menu=$((mh - 560))
    # A new map has no background picture: saving it is refused with a
    # notice.  An object makes it changed: New Map asks first.
    for keys in ctrl+s ctrl+n; do
        [ $keys = ctrl+n ] && xdotool mousemove $((mx + 31)) $((my + menu + 23)) click 1 && sleep 0.3
        focus "$main"
        press_keys $keys
        await '[ "$(xdotool getactivewindow 2>/dev/null)" != "$main" ]' || fail "$keys showed no box"
        box=$(xdotool getactivewindow)
        wait_for_frame "$box"
        check_framed "$box" "$keys box" DIALOG fixed
        xprop -id "$box" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "the $keys box is not modal"
        drag_title "$box" "$keys box" 300 200
        close_by_request "$box" "$keys box"
    done
    # Closed, the question answered Cancel: the map and its cone are still
    # there (the cone's selection frame is the two black rows above it).
    sleep 0.3
    shoot
    [ "$(count $((mx + 113 + 8)) $((my + menu + 8)) 44 2 000000)" -ge 80 ] \
        || fail "closing the question did not cancel New Map"
    quit_editor

    echo "== Edit Caption opens the closed Caption window modal, its title bar on the screen"
    write_prefs "40 60 900 560" "0 0 0 0" "0 0 0 0" "0 0 0 0" "0 0 0 0" "false false false false"
    start_editor
    edit_caption_of_a_new_cone
    caption=$(find_window Caption) || fail "Edit Caption did not open the Caption window"
    wait_for_frame "$caption"
    await_active "$caption" || fail "the Caption window did not take the focus"
    sleep 0.3
    xprop -id "$caption" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "the Caption window is not modal"
    read -r x y _ _ < <(client_geometry "$caption")
    read -r _ _ top _ < <(frame_extents "$caption")
    [ $((y - top)) -ge 0 ] && [ "$x" -ge 0 ] || fail "the Caption window's title bar is off the screen, its content at $x,$y"
    close_by_request "$caption" Caption
    quit_editor
    grep -q '"showCaptionOnOpen":false' "$prefs" || fail "the closed Caption window still counts as open"

    echo "== Edit Caption leaves the open Caption window where it stands"
    # Placed by the window manager, and at its stored place.
    for caption_place in "0 0 0 0" "700 300 260 64"; do
        write_prefs "40 60 900 560" "$caption_place" "0 0 0 0" "0 0 0 0" "0 0 0 0" "true false false false"
        start_editor Caption
        caption=$(find_window Caption)
        drag_title "$caption" Caption 600 350
        read -r before < <(client_geometry "$caption")
        edit_caption_of_a_new_cone
        await_active "$caption" || fail "Edit Caption did not bring the Caption window forward"
        sleep 0.5
        read -r after < <(client_geometry "$caption")
        [ "$after" = "$before" ] || fail "Edit Caption moved the Caption window from $before to $after"
        xprop -id "$caption" _NET_WM_STATE | grep -q _NET_WM_STATE_MODAL || fail "the Caption window is not modal"
        close_by_request "$caption" Caption
        quit_editor
        [ "$(pref CaptionLeft) $(pref CaptionTop)" = "600 350" ] \
            || fail "the Caption window stored the place $(pref CaptionLeft) $(pref CaptionTop), not 600 350"
    done
fi

echo "== a window stored off every screen opens on the screen"
write_prefs "-5000 -4000 700 500" "9000 40 260 64" "980 -3000 274 292" "0 0 0 0" "0 0 0 0" \
    "true true false false"
start_editor Caption Grid
for window in "$main" "$(find_window Caption)" "$(find_window Grid)"; do
    read -r x y w h < <(client_geometry "$window")
    echo "client area at $x,$y, $w x $h"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le $screen_width ] && [ $((y + h)) -le $screen_height ] \
        || fail "a window opened off the screen at $x,$y ($w x $h)"
done
quit_editor

echo "== a stored main window size that does not fit the screen is held to it"
# Checks that the main window, frame included, lies on the screen, and that
# its tool buttons (down to 104 x 132 below the menu bar, with their margin
# of 7) show whole.
main_fits() {
    local x y w h left=0 right=0 top=0 bottom=0
    read -r x y w h < <(client_geometry "$main")
    [ $managed -eq 1 ] && read -r left right top bottom < <(frame_extents "$main")
    echo "$1: client area at $x,$y, $w x $h, frame $left $right $top $bottom"
    [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] && [ $((x + w + right)) -le $screen_width ] \
        && [ $((y + h + bottom)) -le $screen_height ] || fail "$1: the main window does not fit the screen"
    [ "$w" -ge 111 ] && [ "$h" -ge $((menu_bar + 139)) ] || fail "$1: the main window is too small for its tool buttons"
}
for stored in "100 100 0 0" "100 100 100000 100000"; do
    write_prefs "$stored" "0 0 0 0" "0 0 0 0" "0 0 0 0" "0 0 0 0" "false false false false"
    start_editor
    main_fits "stored $stored"
    quit_editor
done
if [ $managed -eq 1 ]; then
    # Maximised when the editor quit: it comes back at the size it had,
    # which with its frame would run past the screen's edges.
    write_prefs "40 60 900 560" "0 0 0 0" "0 0 0 0" "0 0 0 0" "0 0 0 0" "false false false false"
    start_editor
    "$wmrequest" maximize "$main" || fail "the maximise request could not be sent"
    await "xprop -id $main _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_VERT" || fail "the main window was not maximised"
    sleep 0.5
    quit_editor
    echo "stored when maximised: $(pref MainLeft) $(pref MainTop) $(pref MainWidth) $(pref MainHeight)"
    start_editor
    main_fits "after a maximised quit"
    quit_editor
fi

if [ $managed -eq 0 ]; then
    echo "== a window system the user chooses wins over the X display"
    # The editor starts on the X display of its own accord; one chosen on
    # the command line or in QT_QPA_PLATFORM comes first.  The window
    # system it runs on is the platform plugin it loaded.
    for choice in "-platform offscreen" QT_QPA_PLATFORM=offscreen; do
        case "$choice" in
            -platform*) env -u QT_QPA_PLATFORM "$editor" $choice 2>>"$work/editor.log" & ;;
            *) env "$choice" "$editor" 2>>"$work/editor.log" & ;;
        esac
        pid=$!
        await "grep -q platforms/libqoffscreen.so /proc/$pid/maps 2>/dev/null" \
            || fail "the editor, given $choice, did not start on the offscreen window system"
        grep -q platforms/libqxcb.so /proc/$pid/maps && fail "the editor, given $choice, started on the X display"
        kill "$pid"
        wait "$pid" 2>/dev/null
        pid=""
    done
fi

echo "== input on the real canvas"
# The main window's content at a known size, so the menu bar's height shows
# in the client area's height; the Grid window out of the canvas's way.
write_prefs "40 60 900 560" "0 0 0 0" "980 160 274 292" "0 0 0 0" "0 0 0 0" "false true false false"
start_editor Grid
read -r mx my mw mh < <(client_geometry "$main")
menu=$((mh - 560))
# The canvas's origin on the screen; the orange cone tool's middle.
cx=$((mx + 113))
cy=$((my + menu))
focus "$main"
xdotool mousemove $((mx + 31)) $((my + menu + 23)) click 1
sleep 0.3
# A cone now stands at 10,10 on the canvas, 40 x 40, selected: its frame
# is the two black pixel rows just above it.
shoot
frame=$(count $((cx + 8)) $((cy + 8)) 44 2 000000)
[ "$frame" -ge 80 ] || fail "the tool button added no selected cone (frame pixels: $frame)"

# The guide circles need a division width: typed into the Grid window.
grid=$(find_window Grid)
read -r gx gy gw gh < <(client_geometry "$grid")
focus "$grid"
xdotool mousemove $((gx + gw - 118 + 40)) $((gy + 190)) click --repeat 3 1
press_keys ctrl+a
xdotool type 50
sleep 0.3

# Pressing on the cone without Shift shows its frame, no circles.
focus "$main"
xdotool mousemove $((cx + 30)) $((cy + 30)) mousedown 1
sleep 0.3
shoot
xdotool mouseup 1
plain_red=$(count $((cx - 40)) $((cy - 40)) 140 140 ff0000)
plain_blue=$(count $((cx - 40)) $((cy - 40)) 140 140 0000ff)
[ "$plain_red" -eq 0 ] && [ "$plain_blue" -eq 0 ] \
    || fail "guide circles without Shift (red $plain_red, blue $plain_blue)"

# The real Shift key held on the cone: the gate (blue) and slalom (red)
# circles replace the frame.
xdotool keydown shift
sleep 0.2
xdotool mousemove $((cx + 30)) $((cy + 30)) mousedown 1
sleep 0.3
shoot
xdotool mouseup 1
xdotool keyup shift
red=$(count $((cx - 40)) $((cy - 40)) 140 140 ff0000)
blue=$(count $((cx - 40)) $((cy - 40)) 140 140 0000ff)
echo "guide circle pixels with Shift held: red $red, blue $blue"
[ "$red" -ge 100 ] && [ "$blue" -ge 60 ] || fail "no guide circles while Shift was held"

# A drag moves the cone 200 right and 150 down; its frame follows.  The
# first step of a drag only measures where the cone was taken.
xdotool mousemove $((cx + 30)) $((cy + 30)) mousedown 1
sleep 0.1
xdotool mousemove $((cx + 31)) $((cy + 30))
sleep 0.1
for step in $(seq 1 10); do
    xdotool mousemove $((cx + 31 + 20 * step)) $((cy + 30 + 15 * step))
    sleep 0.05
done
xdotool mouseup 1
sleep 0.3
shoot
moved=$(count $((cx + 208)) $((cy + 158)) 44 2 000000)
left_behind=$(count $((cx + 8)) $((cy + 8)) 44 2 000000)
[ "$moved" -ge 80 ] && [ "$left_behind" -eq 0 ] \
    || fail "the drag did not move the cone (frame pixels there $moved, left behind $left_behind)"
quit_editor

echo "all $mode checks passed"
