#!/usr/bin/env bash
# Runs a command on a private composited desktop: the test services (a virtual X server, a
# session bus, PulseAudio with a null sink; scripts/with-test-services.sh) with openbox and
# `xcompmgr -c` started on it, as the rail's reveal and idle figures were taken.
#   bench/scripts/desktop.sh CMD...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [[ ${KORVEL_BENCH_DESKTOP:-} != inside ]]; then
  KORVEL_BENCH_DESKTOP=inside exec "$here/../../scripts/with-test-services.sh" "$0" "$@"
fi
pids=()
trap 'for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done' EXIT
openbox > /dev/null 2>&1 & pids+=($!)
sleep 0.5
xcompmgr -c > /dev/null 2>&1 & pids+=($!)
sleep 0.5
"$@"
