#!/usr/bin/env bash
# The part of make-screenshot.sh that runs inside the X server: drives the
# editor through the course and grabs the screen.
set -euo pipefail
source "$(dirname "$0")/../../tests/e2e/driving.sh"
editor="$CVMAP_EDITOR"
screentool="$CVMAP_SCREENTOOL"
work="$CVMAP_WORK"
export XDG_CONFIG_HOME="$work/config"
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP DESKTOP_SESSION
export QT_QPA_PLATFORM=xcb

xsetroot -solid '#39444e'
"$screentool" site "$work/site.jpg" 900 600

# The windows where the last session left them: the main window at the top
# left, the Grid window and the Caption window beside it.
prefs="$XDG_CONFIG_HOME/Halvorix Software/DU-Vid-Edov"
mkdir -p "$prefs"
printf '%s' '{"MainWidth":942,"MainHeight":554,"MainTop":40,"MainLeft":12,'\
'"CaptionWidth":274,"CaptionHeight":64,"CaptionTop":384,"CaptionLeft":972,'\
'"GridWidth":274,"GridHeight":292,"GridTop":40,"GridLeft":972,'\
'"RotateWidth":0,"RotateHeight":0,"RotateTop":0,"RotateLeft":0,'\
'"SizeWidth":0,"SizeHeight":0,"SizeTop":0,"SizeLeft":0,'\
'"showCaptionOnOpen":true,"showGridOnOpen":true,"showRotateOnOpen":false,"showSizeOnOpen":false}' \
    > "$prefs/ZU-Roz.json"

# Replaces the text of the field under a point of a window.
type_into() {
    click_at "$1" "$2" "$3"
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 20 "$4"
    sleep 0.2
}

"$editor" >"$work/editor.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
main=$(find_window "Corvatel Map Tool")
grid=$(find_window "Grid")
caption=$(find_window "Caption")
# The main window goes where the picture wants it, below the top edge, as a
# user would drag it there, once it has settled where it opened.
sleep 1
for _ in $(seq 1 20); do
    read -r X Y WIDTH HEIGHT < <(client_geometry "$main")
    [ "$Y" -ge 40 ] && break
    xdotool windowmove --sync "$main" 12 40
    sleep 0.3
done
menu=$((HEIGHT - 554))

focus_main() {
    click_at "$main" 56 $((menu + 400))
    await_active "$main"
}

# The background: File > Background Image, the path typed into Qt's dialog.
focus_main
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key i
answer_file_dialog "Open" "$work/site.jpg"
sleep 0.5

# The grid: shown, at its first 50 pixels to a square, each square 10
# course units wide, so a 15 wide gate is about 150 pixels across.
click_at "$grid" 30 20          # Show Grid
type_into "$grid" 196 190 10    # Grid Division Width

# Tool buttons: where each one is, in the main window's content.
declare -A tool=(
    [cone]="31 23" [marker]="79 23" [pointer]="31 54" [marker_pointer]="79 54"
    [left]="79 85" [right]="31 85" [arrow]="31 116"
)
canvas_x() { echo $((113 + $1)); }
canvas_y() { echo $((menu + $1)); }
# Adds an object with its tool button (it lands at 10, 10) and drags it to
# its place.
place() {
    read -r bx by <<<"${tool[$1]}"
    click_at "$main" "$bx" $((menu + by))
    drag_by "$main" "$(canvas_x 30)" "$(canvas_y 30)" $(($2 - 10)) $(($3 - 10))
}

place marker 70 220          # start gate
place marker 70 370
place arrow 150 296
place cone 260 300           # slalom
place cone 410 300
place cone 560 300
place pointer 660 180        # pointers send the car round the right turn
place pointer 700 230
place right 700 300
place marker 720 420         # finish gate
place marker 620 420

# Captions: select a cone, then type into the Caption window.
caption_for() {
    click_at "$main" "$(canvas_x $(($1 + 20)))" "$(canvas_y $(($2 + 20)))"
    type_into "$caption" 177 31 "$3"
}
caption_for 70 370 "START"
caption_for 410 300 "SLALOM"
caption_for 620 420 "FINISH"

# Shift held on the middle slalom cone shows its gate and slalom circles
# (and the Caption window its caption).
xdotool mousemove --sync --window "$main" "$(canvas_x 430)" "$(canvas_y 320)"
xdotool keydown shift
sleep 0.2
xdotool mousedown 1
sleep 0.8

# The picture: the three windows, frames and all, with a margin of desktop
# round them.
left=100000 top=100000 right=0 bottom=0
for window in "$main" "$grid" "$caption"; do
    read -r X Y WIDTH HEIGHT < <(client_geometry "$window")
    read -r fl fr ft fb < <(xprop -id "$window" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    ((X - fl < left)) && left=$((X - fl))
    ((Y - ft < top)) && top=$((Y - ft))
    ((X + WIDTH + fr > right)) && right=$((X + WIDTH + fr))
    ((Y + HEIGHT + fb > bottom)) && bottom=$((Y + HEIGHT + fb))
done
margin=14
left=$((left > margin ? left - margin : 0))
top=$((top > margin ? top - margin : 0))
"$screentool" grab "$CVMAP_OUTPUT" "$left" "$top" $((right + margin - left)) $((bottom + margin - top))

xdotool mouseup 1
xdotool keyup shift
kill "$pid"
