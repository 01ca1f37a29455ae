#!/usr/bin/env bash
# Runs a command with the services the tests use: a virtual X server, a private D-Bus
# session bus and a PulseAudio server whose default sink is a null sink. Everything is
# private to this run and stopped afterwards.
set -euo pipefail
services=$(mktemp -d /tmp/korvel-test-services.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$services"
}
trap cleanup EXIT

# Virtual display on the first free number.
for n in $(seq 140 199); do [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || break; done
Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp > "$services/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=":$n"

# Private session bus.
eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")

# PulseAudio in a private runtime folder; the null sink is the default output and its
# monitor the default source.
export XDG_RUNTIME_DIR="$services/runtime"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
  -L "module-native-protocol-unix" -L "module-null-sink sink_name=korvel_test_sink" \
  -L "module-always-sink" --log-target=file:"$services/pulse.log" > /dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do pactl info > /dev/null 2>&1 && break; sleep 0.1; done
pactl info > /dev/null 2>&1 || echo "warning: PulseAudio did not start" >&2
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done

"$@"
