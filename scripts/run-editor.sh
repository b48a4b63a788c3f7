#!/usr/bin/env bash
# Starts the editor: first makes sure there is a display to show it on,
# then installs what the editor needs to build and run (only what is
# missing), builds the editor alone and starts it.  The test command
# installs and builds the rest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the editor needs a graphical desktop (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  exit 1
fi
bash "$root/scripts/setup.sh" editor
exec "${CVMAP_BUILD_DIR:-$root/build}/cvmap-editor"
