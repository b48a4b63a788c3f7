#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/setup.sh"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: the editor needs a graphical desktop (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  exit 1
fi
exec "${CVMAP_BUILD_DIR:-$root/build}/cvmap-editor"
