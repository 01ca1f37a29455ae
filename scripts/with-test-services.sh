#!/usr/bin/env bash
# Runs a command with the services the tests use: a virtual X server, a private D-Bus
# session bus and a PulseAudio server whose default sink is a null sink. Everything is
# private to this run and stopped afterwards. A service that does not answer ends the run
# with an error before the command starts; inside the run KORVEL_TEST_SERVICES is set, so a
# test that misses one of these services fails instead of skipping.
set -euo pipefail
services=$(mktemp -d /tmp/korvel-test-services.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$services"
}
trap cleanup EXIT

# Says which service did not come up, with the end of its log, and ends the run.
unavailable() {
  echo "error: the test services did not start: $1" >&2
  [[ -n "${2:-}" && -s "$2" ]] && tail -n 20 "$2" | sed 's/^/  /' >&2
  exit 1
}

# Virtual display on a number the server itself finds free (two runs starting at once never
# share one), accepting connections. Each service has a minute to answer: a busy machine may
# take seconds to start one.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3> "$services/display" > "$services/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 600); do
  [[ -s $services/display ]] && break
  kill -0 "${pids[-1]}" 2> /dev/null || break # Xvfb ended
  sleep 0.1
done
n=$(head -n 1 "$services/display" 2> /dev/null || true)
[[ -n $n ]] || unavailable "the X server (Xvfb) did not start" "$services/xvfb.log"
export DISPLAY=":$n"
for _ in $(seq 600); do
  xdpyinfo > /dev/null 2>&1 && break
  sleep 0.1
done
xdpyinfo > /dev/null 2>&1 || unavailable "the X server (Xvfb $DISPLAY) accepts no connection" "$services/xvfb.log"

# Private session bus, answering.
bus=$(dbus-launch --sh-syntax) || unavailable "dbus-launch started no session bus"
eval "$bus"
pids+=("$DBUS_SESSION_BUS_PID")
dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetId > /dev/null 2>&1 \
  || unavailable "the session bus does not answer"

# PulseAudio in a private runtime folder; the null sink is the default output and its
# monitor the default source.
export XDG_RUNTIME_DIR="$services/runtime"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
pulseaudio --daemonize=no --exit-idle-time=-1 --disallow-exit -n \
  -L "module-native-protocol-unix" -L "module-null-sink sink_name=korvel_test_sink" \
  -L "module-always-sink" --log-target=file:"$services/pulse.log" > /dev/null 2>&1 &
pids+=($!)
for _ in $(seq 600); do
  pactl info > /dev/null 2>&1 && break
  kill -0 "${pids[-1]}" 2> /dev/null || break # PulseAudio ended
  sleep 0.1
done
pactl info > /dev/null 2>&1 || unavailable "PulseAudio does not answer" "$services/pulse.log"
[[ "$(pactl get-default-sink 2>/dev/null)" == korvel_test_sink ]] \
  || unavailable "PulseAudio's default sink is not the null sink korvel_test_sink" "$services/pulse.log"

export KORVEL_TEST_SERVICES=1
"$@"
