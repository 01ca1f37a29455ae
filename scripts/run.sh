#!/usr/bin/env bash
# Installs what is missing, builds Korvel (the application only, not the tests or the
# benchmarks) and runs it. Arguments go to Korvel.
# Without a display it starts a virtual X server and keeps Korvel running there; without a
# runtime folder (XDG_RUNTIME_DIR) or a session bus it provides private ones, as a login
# session would.
# Ctrl+C or SIGTERM during the build stops the build; later they end Korvel cleanly, and
# what this script started stops after Korvel.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${KORVEL_BUILD_DIR:-$root/build}

"$here/install-packages.sh" packages-build.txt

# Views as byte code: compiled to C++, Korvel started and revealed the rail no faster
# (bench/README.md). Debug information is line tables only (-g1): backtraces keep their files
# and lines, and the library batches compile in about 30 % less time than with full -g.
# The build runs in a process group of its own that gets the signals this script gets; a
# SIGTERM to this script alone would otherwise leave cmake and ninja building.
set -m
"$here/build.sh" -DKORVEL_BUILD_TESTS=OFF -DKORVEL_BUILD_BENCH=OFF -DKORVEL_QML_TO_CPP=OFF \
  "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" \
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld &
builder=$!
set +m
trap 'kill -TERM -- "-$builder" 2> /dev/null || true' TERM HUP
trap 'kill -INT -- "-$builder" 2> /dev/null || true' INT
while true; do
  wait "$builder" && status=0 || status=$?
  kill -0 "$builder" 2> /dev/null || break # a trapped signal interrupted the wait
done
wait "$builder" && status=0 || status=$? # its own status, should a signal have cut the last wait
trap - TERM HUP INT
[[ $status -eq 0 ]] || exit "$status"
binary=$build/bin/korvel
echo "Korvel is built: $binary"

state=$(mktemp -d "${TMPDIR:-/tmp}/korvel-run.XXXXXX") # mode 0700
helpers=()
cleanup() {
  for pid in "${helpers[@]}"; do
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
  done
  rm -rf "$state"
}
trap cleanup EXIT

if [[ -z "${XDG_RUNTIME_DIR:-}" ]]; then
  export XDG_RUNTIME_DIR=$state/runtime
  mkdir -m 0700 "$XDG_RUNTIME_DIR"
fi

# Korvel speaks X11; a Wayland session provides it through XWayland (DISPLAY is set).
if [[ -z "${DISPLAY:-}" ]]; then
  # Its own session, so a Ctrl+C in the terminal reaches Korvel but not the X server.
  setsid Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3> "$state/display" > "$state/xvfb.log" 2>&1 &
  helpers+=($!)
  # Xvfb writes its display number once it accepts connections.
  until [[ -s "$state/display" ]]; do
    kill -0 "${helpers[-1]}" 2> /dev/null || { cat "$state/xvfb.log" >&2; echo "The virtual X server did not start." >&2; exit 1; }
    sleep 0.1
  done
  export DISPLAY=":$(head -n 1 "$state/display")"
  echo "No X display found: started a virtual X server (Xvfb) on $DISPLAY. Korvel runs there, so nothing" \
       "appears on your screen; its messages appear below. Stop it with Ctrl+C."
fi
export QT_QPA_PLATFORM=xcb

# Media controls, thumbnails and desktop settings are reached over the session bus.
if [[ -z "${DBUS_SESSION_BUS_ADDRESS:-}" && ! -S "$XDG_RUNTIME_DIR/bus" ]]; then
  setsid dbus-daemon --session --nofork --nopidfile --address="unix:path=$state/bus" --print-address=3 \
    3> "$state/bus-address" > "$state/dbus.log" 2>&1 &
  helpers+=($!)
  until [[ -s "$state/bus-address" ]]; do
    kill -0 "${helpers[-1]}" 2> /dev/null || { cat "$state/dbus.log" >&2; echo "The session bus did not start." >&2; exit 1; }
    sleep 0.1
  done
  export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$state/bus-address")
  echo "No D-Bus session bus found: started a private one for this run."
fi

"$binary" "$@" &
korvel=$!
# Korvel quits cleanly on SIGTERM and SIGINT; a hang-up ends it the same way.
trap 'kill -TERM "$korvel" 2> /dev/null || true' TERM HUP
trap 'kill -INT "$korvel" 2> /dev/null || true' INT
status=0
while true; do
  wait "$korvel" && status=0 || status=$?
  kill -0 "$korvel" 2> /dev/null || break # a trapped signal interrupted the wait
done
wait "$korvel" && status=0 || status=$? # its own status, should a signal have cut the last wait
exit "$status"
