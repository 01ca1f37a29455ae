#!/usr/bin/env bash
# Whole passes of the tests that use the real services, on two cores shared with two busy loops,
# as a crowded machine runs them: scripts/loaded-passes.sh CORE_A,CORE_B COUNT [LOG_PREFIX]
# Runs from the test build ($KORVEL_BUILD_DIR, default build-tests); one log per pass and a
# summary line per pass (its start, end, status and load) in LOG_PREFIX.summary.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
cores=$1; count=$2; prefix=${3:-loaded-pass}
first=${cores%,*}; second=${cores#*,}
taskset -c "$first" sh -c 'while :; do :; done' & busy1=$!
taskset -c "$second" sh -c 'while :; do :; done' & busy2=$!
trap 'kill $busy1 $busy2' EXIT
summary=$(realpath -m "$prefix.summary")
logs=$(realpath -m "$prefix")
cd "${KORVEL_BUILD_DIR:-$here/../build-tests}"
echo "commit $(git -C "$here/.." rev-parse --short HEAD)" >> "$summary"
for pass in $(seq 1 "$count"); do
  echo "pass $pass start $(date +%T) load $(cut -d' ' -f1-3 /proc/loadavg)" >> "$summary"
  taskset -c "$cores" "$here/with-test-services.sh" ctest -j 2 -L 'pulse|display|pointer|speech' --timeout 600 \
    --output-on-failure > "$logs-$pass.log" 2>&1
  status=$?
  echo "pass $pass end $(date +%T) status $status load $(cut -d' ' -f1-3 /proc/loadavg)" \
       "$(grep 'tests passed' "$logs-$pass.log")" >> "$summary"
done
