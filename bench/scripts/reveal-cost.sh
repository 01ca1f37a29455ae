#!/usr/bin/env bash
# The processor time of a whole Korvel over reveals and hides of the rail: the pointer put on
# the screen's right edge, then back to its middle, each held long enough for the animation to
# end. With two builds, they alternate (A B, B A, ...). Run it on the composited desktop:
#   bench/scripts/quiet.sh bench/scripts/desktop.sh bench/scripts/reveal-cost.sh \
#     [--reveals 8] [--rounds 2] [--core 4] BUILD [BUILD_B]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/korvel-session.sh"
reveals=8 rounds=2 core=4
while [[ ${1:-} == --* ]]; do
  case $1 in
  --reveals) reveals=$2; shift 2 ;;
  --rounds) rounds=$2; shift 2 ;;
  --core) core=$2; shift 2 ;;
  *) echo "reveal-cost.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[[ $# -ge 1 ]] || { echo "usage: reveal-cost.sh [options] BUILD [BUILD_B]" >&2; exit 2; }
builds=("$@")
screen_size
trap 'stop_korvel 2>/dev/null || true' EXIT
for round in $(seq "$rounds"); do
  order=("${builds[@]}")
  (( round % 2 == 0 && ${#builds[@]} == 2 )) && order=("${builds[1]}" "${builds[0]}")
  for build in "${order[@]}"; do
    xdotool mousemove $((width / 2)) $((height / 2))
    start_korvel "$build" "$core"
    sleep 5 # the start's work over
    before=$(run_time_ns "$korvel_pid")
    for _ in $(seq "$reveals"); do
      xdotool mousemove $((width - 1)) $((height / 2)); sleep 1.5
      xdotool mousemove $((width / 2)) $((height / 2)); sleep 1.5
    done
    after=$(run_time_ns "$korvel_pid")
    resident=$(awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' /proc/"$korvel_pid"/status)
    printf 'round %d %s: %d reveals and hides, %.2f s of processor time, %s MB resident (load %s)\n' \
      "$round" "$build" "$reveals" "$(awk -v a="$after" -v b="$before" 'BEGIN { print (a - b) / 1e9 }')" "$resident" \
      "$(cut -d' ' -f1-3 /proc/loadavg)"
    stop_korvel
  done
done
