#!/usr/bin/env bash
# Installs what is missing, builds Korvel and runs it. Without a display it starts a
# virtual X server and keeps Korvel running there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
"$here/install-packages.sh" packages-build.txt
"$here/build.sh"
# Korvel speaks X11; a Wayland session provides it through XWayland (DISPLAY is set).
if [[ -z "${DISPLAY:-}" ]]; then
  for n in $(seq 90 199); do [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || break; done
  display=":$n"
  echo "No X display found: starting a virtual X server (Xvfb) on $display; Korvel runs there."
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp > /dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null || true' EXIT
  export DISPLAY=$display
  sleep 1
fi
export QT_QPA_PLATFORM=xcb
"$here/../build/bin/korvel" "$@"
