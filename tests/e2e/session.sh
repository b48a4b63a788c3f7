#!/usr/bin/env bash
# A whole working session with the real editor, driven as a user drives it,
# under openbox in an X server of its own (with-x.sh --wm):
#   place a cone, a pointer cone and an arrow with the tool buttons, drag
#   the cone away, load a background picture, save the map, start a new
#   map, open the saved one, export it as a JPEG and quit;
# then checks the map file (the objects and their places), the exported
# picture (its size, the cone drawn where it was dragged), the exit status
# and the preference file.  Files are named in Qt's own file dialog by
# typing absolute paths, so its start folder does not matter.
#   session.sh <editor> <picturetool>
set -u
editor="$1"
picturetool="$2"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

cat > "$home/inside-x.sh" <<INNER
#!/usr/bin/env bash
set -u
home="$home"
editor="$editor"
picturetool="$picturetool"
source "$(cd "$(dirname "$0")" && pwd)/driving.sh"
INNER
cat >> "$home/inside-x.sh" <<'INNER'
export XDG_CONFIG_HOME="$home/config"
export XDG_RUNTIME_DIR="$home/runtime"
mkdir -p "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
# What a Wayland desktop that offers XWayland hands a program it starts: the
# editor has to choose the X display itself.  Without a desktop of its own
# Qt serves its own file dialogs.
unset QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME XDG_CURRENT_DESKTOP DESKTOP_SESSION
export XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY=wayland-nowhere
prefs="$XDG_CONFIG_HOME/Halvorix Software/DU-Vid-Edov/ZU-Roz.json"
site="$home/site photo.png"
map="$home/maps/course.cv_map"
jpeg="$home/maps/course.jpg"
mkdir -p "$home/maps"

fail() {
    echo "FAILED: $*"
    [ -n "${pid:-}" ] && kill "$pid" 2>/dev/null
    echo "--- the editor's output"
    cat "$home/editor.log" 2>/dev/null
    exit 1
}

# The main window gets the keyboard focus as a user gives it: a click on an
# empty spot (the tool column below the buttons), then the window manager
# makes it the active window.
focus_main() {
    click_at "$main" 56 $((menu + 300))
    await_active "$main" || fail "the main window did not take the focus"
}

# Presses keys in the main window.
keys_in_main() {
    focus_main
    xdotool key --clearmodifiers "$@"
}

"$picturetool" make 900 600 "$site" || fail "could not make the background picture"

echo "== start"
"$editor" >"$home/editor.log" 2>&1 &
pid=$!
main=$(find_window "Corvatel Map Tool") || fail "the main window did not appear"
eval "$(xdotool getwindowgeometry --shell "$main")"
# The window opens at its designed size, 942 x 554 below the menu bar.
menu=$((HEIGHT - 554))
[ "$menu" -gt 10 ] && [ "$menu" -lt 80 ] || fail "unexpected main window size ${WIDTH} x ${HEIGHT}"
echo "main window $main, ${WIDTH} x ${HEIGHT}, menu bar $menu high"
if grep -qi 'platform plugin "wayland"' "$home/editor.log"; then
    fail "the editor tried Wayland although an X display was there"
fi
# The canvas starts 113 pixels in, below the menu bar.
canvas_x() { echo $((113 + $1)); }
canvas_y() { echo $((menu + $1)); }

echo "== place a cone, a pointer cone and an arrow"
click_at "$main" 31 $((menu + 23))   # orange cone
click_at "$main" 31 $((menu + 54))   # orange pointer cone
click_at "$main" 31 $((menu + 116))  # straight arrow

echo "== drag the cone"
# All three lie at 10, 10; a press there takes the first placed, the cone.
drag_by "$main" "$(canvas_x 30)" "$(canvas_y 30)" 300 200

echo "== load the background picture"
keys_in_main alt+f
sleep 0.3
xdotool key i
answer_file_dialog "Open" "$site" || fail "the file dialog was not answered"

echo "== save the map"
keys_in_main ctrl+s
answer_file_dialog "Save As" "$map" || fail "the file dialog was not answered"
await_file "$map" || fail "the map was not written"

echo "== new map"
keys_in_main ctrl+n
# The new map has no background picture, so exporting it is refused.
keys_in_main ctrl+e
await '[ "$(xdotool getactivewindow 2>/dev/null)" != "$main" ]' || fail "no notice about the missing background"
notice=$(xdotool getactivewindow)
xdotool getwindowname "$notice" | grep -q "Save As" && fail "the new map still had a background picture"
sleep 0.3
xdotool key Return
await '[ "$(xdotool getactivewindow 2>/dev/null)" != "$notice" ]' || fail "the notice did not close"

echo "== open the saved map"
keys_in_main ctrl+o
answer_file_dialog "Open" "$map" || fail "the file dialog was not answered"

echo "== export it"
keys_in_main ctrl+e
answer_file_dialog "Save As" "$jpeg" || fail "the file dialog was not answered"
await_file "$jpeg" || fail "the export was not written"

echo "== quit"
keys_in_main ctrl+q
await '! kill -0 $pid 2>/dev/null' || fail "the editor did not quit on Ctrl+Q"
wait "$pid"
status=$?
pid=""
[ "$status" -eq 0 ] || fail "the editor ended with status $status"

echo "== check the files"
objects=$(jq -r '.objects | fromjson | map("\(.type) \(.left) \(.top)") | join(", ")' "$map") \
    || fail "the map file is not JSON with an object list"
echo "objects: $objects"
[ "$objects" = "cone 310 210, pointer 10 10, directional 10 10" ] || fail "the objects are not where they were put"
[ "$(jq -r '.background | length > 0' "$map")" = "true" ] || fail "the map has no background picture"

size=$("$picturetool" size "$jpeg") || fail "the export is no picture"
echo "export: $size pixels"
[ "$size" = "900 600" ] || fail "the export is $size, not the background's 900 600"
read -r red green blue < <("$picturetool" pixel "$jpeg" 330 243)
echo "export at the cone's body: $red $green $blue"
[ "$red" -gt 150 ] && [ "$red" -gt $((green + 40)) ] && [ "$red" -gt $((blue + 80)) ] \
    || fail "the exported picture shows no orange cone where it was dragged"
read -r red green blue < <("$picturetool" pixel "$jpeg" 700 100)
[ "$red" -lt 130 ] && [ "$red" -gt 70 ] || fail "the exported background is not the site picture"

[ -s "$prefs" ] || fail "no preference file was written"
grep -q '"MainWidth":942' "$prefs" || fail "the preference file lacks the main window's width: $(cat "$prefs")"
echo "preference file: $(cat "$prefs")"
echo "the whole session passed"
INNER
chmod +x "$home/inside-x.sh"
"$(dirname "$0")/with-x.sh" --wm "$home/inside-x.sh"
