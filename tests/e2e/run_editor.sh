#!/usr/bin/env bash
# Starts the real editor in an X server of its own, waits for its main
# window, quits it with Ctrl+Q and checks that it ended cleanly and left its
# preference file.
set -u
editor="$1"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

cat > "$home/session.sh" <<INNER
#!/usr/bin/env bash
set -u
export XDG_CONFIG_HOME="$home/config"
export XDG_RUNTIME_DIR="$home/runtime"
mkdir -p "\$XDG_RUNTIME_DIR" && chmod 700 "\$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
"$editor" &
pid=\$!
window=""
for _ in \$(seq 1 100); do
  window=\$(xdotool search --onlyvisible --name "^Corvatel Map Tool\$" 2>/dev/null | head -n 1)
  [ -n "\$window" ] && break
  sleep 0.1
done
if [ -z "\$window" ]; then
  echo "the main window did not appear"
  kill \$pid 2>/dev/null
  exit 1
fi
echo "main window up: \$window"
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
  exit 1
fi
wait \$pid
status=\$?
echo "exit status \$status"
[ \$status -eq 0 ] || exit 1
prefs="\$XDG_CONFIG_HOME/Halvorix Software/DU-Vid-Edov/ZU-Roz.json"
if [ ! -s "\$prefs" ]; then
  echo "no preference file was written"
  exit 1
fi
echo "preference file: \$(cat "\$prefs")"
INNER
chmod +x "$home/session.sh"
xvfb-run -a -s "-screen 0 1280x1024x24" "$home/session.sh"
