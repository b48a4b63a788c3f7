#!/usr/bin/env bash
# Runs the real editor in an X server of its own (with-x.sh), twice: a first
# start with no preference file, and a second start that shows the Grid
# window as the preference file asks.  Each time it waits for the main window, quits with
# Ctrl+Q and checks that the editor ended cleanly and kept its preferences.
set -u
editor="$1"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

cat > "$home/inside-x.sh" <<INNER
#!/usr/bin/env bash
set -u
export XDG_CONFIG_HOME="$home/config"
export XDG_RUNTIME_DIR="$home/runtime"
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
prefs="\$XDG_CONFIG_HOME/Halvorix Software/DU-Vid-Edov/ZU-Roz.json"

find_window() {
  for _ in \$(seq 1 100); do
    found=\$(xdotool search --onlyvisible --name "^\$1\\\$" 2>/dev/null | head -n 1)
    [ -n "\$found" ] && { echo "\$found"; return 0; }
    sleep 0.1
  done
  return 1
}

run_and_quit() {
  "$editor" &
  pid=\$!
  if ! window=\$(find_window "Corvatel Map Tool"); then
    echo "the main window did not appear"
    kill \$pid 2>/dev/null
    return 1
  fi
  echo "main window up: \$window"
  if [ -n "\${1:-}" ]; then
    find_window "\$1" >/dev/null || { echo "the \$1 window did not appear"; kill \$pid; return 1; }
    echo "\$1 window up"
  fi
  xdotool windowactivate --sync "\$window" 2>/dev/null || xdotool windowfocus "\$window"
  sleep 0.3
  xdotool key --window "\$window" ctrl+q
  for _ in \$(seq 1 100); do
    kill -0 \$pid 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 \$pid 2>/dev/null; then
    echo "the editor did not quit on Ctrl+Q"
    kill \$pid
    return 1
  fi
  wait \$pid
  status=\$?
  echo "exit status \$status"
  [ \$status -eq 0 ] || return 1
  [ -s "\$prefs" ] || { echo "no preference file was written"; return 1; }
  echo "preference file: \$(cat "\$prefs")"
}

echo "== first start"
run_and_quit || exit 1
grep -q '"showGridOnOpen":false' "\$prefs" || { echo "unexpected flags"; exit 1; }

echo "== start with the Grid window to show"
sed -i 's/"showGridOnOpen":false/"showGridOnOpen":true/' "\$prefs"
run_and_quit Grid || exit 1
grep -q '"showGridOnOpen":true' "\$prefs" || { echo "the Grid window's flag was lost"; exit 1; }
grep -q '"GridHeight":292' "\$prefs" || { echo "the Grid window's geometry was not kept"; exit 1; }
echo "all end-to-end checks passed"
INNER
chmod +x "$home/inside-x.sh"
"$(dirname "$0")/with-x.sh" "$home/inside-x.sh"
