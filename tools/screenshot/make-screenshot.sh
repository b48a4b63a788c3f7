#!/usr/bin/env bash
# Makes docs/screenshot.png again: the real editor under openbox in an X
# server of its own, driven as a user drives it.  It loads a drawn site
# photo as the background, lays out a short course (a start gate, a slalom,
# pointer cones, arrows), captions the start and the finish, turns on the
# grid, and photographs the screen while Shift is held on a slalom cone, so
# that its gate and slalom circles show.
#   tools/screenshot/make-screenshot.sh [output.png]
# Installs what it needs (as scripts/setup.sh does) and builds the editor
# and this tool's helper in build-tools/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
output="$(realpath -m "${1:-$root/docs/screenshot.png}")"
build="$root/build-tools"

CVMAP_BUILD_DIR="$build" bash "$root/scripts/setup.sh"
if ! command -v xsetroot >/dev/null; then
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends x11-xserver-utils
fi
cmake -S "$root" -B "$build" -DCVMAP_BUILD_TOOLS=ON -DCVMAP_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target cvmap-editor screentool

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export CVMAP_EDITOR="$build/cvmap-editor" CVMAP_SCREENTOOL="$build/tools/screenshot/screentool"
export CVMAP_WORK="$work" CVMAP_OUTPUT="$output"
mkdir -p "$(dirname "$output")"
"$root/tests/e2e/with-x.sh" --wm bash "$root/tools/screenshot/drive-editor.sh"
echo "wrote $output"
