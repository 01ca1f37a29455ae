#!/usr/bin/env bash
# Installs what is missing, builds Korvel and its tests, starts the services the tests
# use (a virtual X server, a private D-Bus session bus, a PulseAudio server with a null
# sink) and runs the whole suite with ctest.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
"$here/install-packages.sh" packages-build.txt packages-test.txt
"$here/build.sh"

services=$(mktemp -d /tmp/korvel-test-services.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  [[ -n "${PULSE_PID:-}" ]] && kill "$PULSE_PID" 2>/dev/null || true
  rm -rf "$services"
}
trap cleanup EXIT

# Virtual display.
for n in $(seq 140 199); do [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || break; done
Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp > "$services/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$n"

# Private session bus.
eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")

# PulseAudio with a null sink as the default output, in a private runtime folder.
export XDG_RUNTIME_DIR="$services/runtime"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
export PULSE_RUNTIME_PATH="$XDG_RUNTIME_DIR/pulse"
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
  -L "module-native-protocol-unix" -L "module-null-sink sink_name=korvel_test_sink" \
  -L "module-always-sink" --log-target=file:"$services/pulse.log" > /dev/null 2>&1 &
PULSE_PID=$!
for _ in $(seq 50); do pactl info > /dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink korvel_test_sink > /dev/null 2>&1 || true
pactl info > /dev/null 2>&1 || echo "warning: PulseAudio did not start; see $services/pulse.log"

cd "$root/build"
ctest --output-on-failure --timeout 600 -j "$(nproc 2>/dev/null || echo 2)" "$@"
