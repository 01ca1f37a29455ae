#!/usr/bin/env bash
# What a running Korvel costs while the rail stays hidden: the scheduler's run time of all its
# threads over a window, as a share of one core, with the pointer still or moving away from the
# rail. With two builds, they alternate. Run it on the composited desktop:
#   bench/scripts/quiet.sh bench/scripts/desktop.sh bench/scripts/idle-cost.sh \
#     [--seconds 45] [--motion still|warp|device] [--rate 10] [--core 5] [--syscalls] BUILD [BUILD_B]
#   bench/scripts/idle-cost.sh --pid PID [--seconds 20] --motion still
# --pid measures a Korvel already running (one whose meeting recording was started by hand on
# the desktop) instead of starting one, and leaves it running.
# warp: the pointer put at a new place in the screen's left half RATE times a second (xdotool
# mousemove); device: XTest relative moves at RATE a second (a pointing device's events; 500 for
# a fast mouse). --syscalls counts the system calls of every thread over the window (strace -c).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/korvel-session.sh"
seconds=45 motion=warp rate=10 core=5 syscalls=0 given_pid=
while [[ ${1:-} == --* ]]; do
  case $1 in
  --seconds) seconds=$2; shift 2 ;;
  --motion) motion=$2; shift 2 ;;
  --rate) rate=$2; shift 2 ;;
  --core) core=$2; shift 2 ;;
  --syscalls) syscalls=1; shift ;;
  --pid) given_pid=$2; shift 2 ;;
  *) echo "idle-cost.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[[ $# -ge 1 || -n $given_pid ]] || { echo "usage: idle-cost.sh [options] BUILD [BUILD_B] | --pid PID" >&2; exit 2; }
screen_size
[[ -n $given_pid ]] || trap 'stop_korvel 2>/dev/null || true' EXIT

# One xdotool run holding every move, so that starting xdotool does not pace the moves.
moves_command() {
  local count=$((seconds * rate)) pause
  pause=$(awk -v rate="$rate" 'BEGIN { print 1 / rate }')
  for i in $(seq "$count"); do
    if [[ $motion == warp ]]; then
      printf 'mousemove %d %d sleep %.4f ' $((100 + (i * 37) % (width / 2 - 200))) $((100 + (i * 53) % (height - 200))) "$pause"
    else
      (( i % 2 )) && printf 'mousemove_relative -- 3 1 sleep %.4f ' "$pause" || printf 'mousemove_relative -- -3 -1 sleep %.4f ' "$pause"
    fi
  done
}

[[ -n $given_pid ]] && set -- "pid $given_pid"
for build in "$@"; do
  if [[ -n $given_pid ]]; then
    korvel_pid=$given_pid korvel_home=$(mktemp -d /tmp/korvel-bench-measure.XXXXXX)
  else
    xdotool mousemove $((width / 4)) $((height / 2))
    start_korvel "$build" "$core"
    sleep 5
  fi
  moves=()
  [[ $motion == still ]] || read -ra moves < <(moves_command; echo)
  tracer=
  if (( syscalls )); then
    strace -c -f -p "$korvel_pid" -o "$korvel_home/strace.txt" 2> /dev/null & tracer=$!
    sleep 1
  fi
  before=$(run_time_ns "$korvel_pid") switches=$(voluntary_switches "$korvel_pid")
  started=$(date +%s.%N)
  if [[ $motion == still ]]; then sleep "$seconds"; else xdotool "${moves[@]}"; fi
  elapsed=$(seconds_since "$started")
  after=$(run_time_ns "$korvel_pid") switches=$(( $(voluntary_switches "$korvel_pid") - switches ))
  count=$((seconds * rate)); [[ $motion == still ]] && count=0
  printf '%s, %s motion, %d moves in %.1f s: %.3f %% of one core (%.0f ms run time), %d voluntary switches (load %s)\n' \
    "$build" "$motion" "$count" "$elapsed" "$(core_percent "$before" "$after" "$elapsed")" \
    "$(awk -v a="$after" -v b="$before" 'BEGIN { print (a - b) / 1e6 }')" "$switches" "$(cut -d' ' -f1-3 /proc/loadavg)"
  if [[ -n $tracer ]]; then
    kill -INT "$tracer"; wait "$tracer" 2> /dev/null || true
    head -n 12 "$korvel_home/strace.txt"
  fi
  if [[ -n $given_pid ]]; then rm -rf "$korvel_home"; else stop_korvel; fi
done
