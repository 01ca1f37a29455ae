#!/usr/bin/env bash
# Installs what is missing, builds Korvel and runs it. Without a display it starts a
# virtual X server and keeps Korvel running there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/install-packages.sh" packages-build.txt
"$here/build.sh"
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" ]]; then
  display=":$(( 90 + RANDOM % 100 ))"
  echo "No display found: starting a virtual X server (Xvfb) on $display; Korvel runs there."
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp > /dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true' EXIT
  export DISPLAY=$display
  sleep 1
fi
# Korvel needs X11; on a Wayland session it runs through XWayland.
export QT_QPA_PLATFORM=xcb
"$here/../build/bin/korvel" "$@"
