#!/usr/bin/env bash
# Waits for a quiet window, then runs a command in it: no compiler, linker, build tool or other
# bench running, and the one-minute load average under a bound. Prints `uptime` and the number
# of cores before and after, the conditions every figure in bench/README.md is quoted with.
#   bench/scripts/quiet.sh [--load 1.5] [--timeout 3600] CMD...
set -euo pipefail
load=1.5 timeout=3600
while [[ ${1:-} == --* ]]; do
  case $1 in
  --load) load=$2; shift 2 ;;
  --timeout) timeout=$2; shift 2 ;;
  *) echo "quiet.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[[ $# -gt 0 ]] || { echo "usage: quiet.sh [--load N] [--timeout S] CMD..." >&2; exit 2; }

busy() {
  # A build or another measurement running on the machine.
  local name
  for name in cc1plus cc1 ld ld.lld ninja make moc rcc qmlcachegen; do
    pgrep -x "$name" > /dev/null && return 0
  done
  # A bench is a program whose file ends in _bench (not a shell whose arguments name one).
  local pid
  for pid in $(pgrep -f _bench); do
    [[ $(readlink "/proc/$pid/exe" 2> /dev/null) == *_bench ]] && return 0
  done
  return 1
}

waited=0
until ! busy && awk -v bound="$load" '{ exit !($1 < bound) }' /proc/loadavg; do
  (( waited >= timeout )) && { echo "quiet.sh: no quiet window within ${timeout}s: $(uptime)" >&2; exit 3; }
  sleep 10; waited=$((waited + 10))
done
echo "quiet window after ${waited}s; cores: $(nproc); before: $(uptime)"
rc=0
"$@" || rc=$?
echo "after: $(uptime)"
exit $rc
