#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the editor needs a graphical desktop (DISPLAY or WAYLAND_DISPLAY is not set)." >&2
  exit 1
fi
bash "$root/scripts/setup.sh"
exec "${CVMAP_BUILD_DIR:-$root/build}/cvmap-editor"
