#!/usr/bin/env bash
# Installs the Debian packages that are missing, then configures and builds
# in build/:
#   setup.sh          everything: the editor, its tests and what they need
#   setup.sh editor   only what the editor needs to build and run, and the
#                     editor alone
# Run by run-editor.sh and run-tests.sh; can also be run on its own.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${CVMAP_BUILD_DIR:-$root/build}"
only_editor=0
case "${1:-}" in
  "") ;;
  editor) only_editor=1 ;;
  *) echo "usage: setup.sh [editor]" >&2; exit 2 ;;
esac

# What the editor needs to build and run.
packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev            # Qt Widgets, Qt Test, the offscreen and xcb platforms, the JPEG reader
  libxcb1-dev             # what the windows tell the X11 window manager
  nlohmann-json3-dev
  fonts-dejavu-core       # without a font, text draws as nothing
)
# What the tests need besides.
if [ $only_editor -eq 0 ]; then
  packages+=(
    xvfb xdotool openbox x11-utils x11-apps   # the end-to-end runs of the real editor, with and without a window manager; xwd reads the screen
    metacity dbus-daemon    # the end-to-end runs under a second window manager, on a session bus of its own (dbus-run-session)
    desktop-file-utils      # desktop-file-validate checks the installed desktop entry
    jq                      # the end-to-end session reads the map file it saved
    locales                 # the sources of the locales that tests read numbers under, made where missing
  )
fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    sudo_cmd=(sudo)
  fi
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
[ $only_editor -eq 1 ] && targets=(--target cvmap-editor)
cmake --build "$build" --parallel "${targets[@]}"
