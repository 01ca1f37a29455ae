#!/usr/bin/env bash
# Idle cost of Korvel while the pointer moves far from every rail, beside a light peer client.
#   bench/scripts/idle-pointer.sh [-r ROUNDS] [-s SECONDS] [-p PEER] [-m move|still] LABEL=KORVEL_BINARY...
# Each run has a private desktop of its own (scripts/with-test-services.sh: Xvfb 1920x1080,
# session bus, PulseAudio; openbox when installed), a fresh home past the welcome guide, and
# Korvel and the peer (CopyQ by default) pinned to the same two cores. From 10 s after the
# start, xdotool (on another core) moves the pointer every 100 ms around the screen's middle for
# SECONDS (45), or leaves it still with -m still; CPU is read from /proc/PID/stat (clock ticks,
# 10 ms each) and, in brackets, from the threads' /proc/PID/task/TID/schedstat (nanoseconds), for
# Korvel with its children (the media helper) and for the peer; resident memory of Korvel with its children 60 s after the start, as the sum
# of their resident sets (shared pages counted in each) and of their proportional sets. The
# builds run in turn, round after round, so each pair of figures shares the same load.
# On a shared machine run it inside bench/scripts/quiet.sh.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/korvel-session.sh"
here=$(cd "$(dirname "$0")/../.." && pwd)
rounds=2 seconds=${IDLE_SECONDS:-45} peer=${IDLE_PEER:-copyq} motion=${IDLE_MOTION:-move} cores=2,3
if [[ ${1:-} != --inside ]]; then
while getopts r:s:p:m: option; do
  case $option in
    r) rounds=$OPTARG ;;
    s) seconds=$OPTARG ;;
    p) peer=$OPTARG ;;
    m) motion=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
fi
(($# > 0)) || { echo "usage: $0 [-r ROUNDS] [-s SECONDS] [-p PEER] [-m move|still] LABEL=KORVEL_BINARY..." >&2; exit 2; }

if [[ ${1:-} == --inside ]]; then
  # One run, inside the test services: LABEL BINARY.
  label=$2 binary=$3
  session_scratch idle-pointer
  korvel_home_dirs "$work/korvel"
  mkdir -p "$work/peer/config/korvel" "$work/peer/data" "$work/peer/cache"
  start=$(date +%s.%N)
  in_home "$work/korvel" taskset -c "$cores" "$binary" > "$work/korvel.log" 2>&1 &
  korvel=$!
  pids+=($korvel)
  in_home "$work/peer" taskset -c "$cores" "$peer" > "$work/peer.log" 2>&1 &
  peerpid=$!
  pids+=($peerpid)

  runtime() { # nanoseconds on a processor of the processes named, all their threads
    local total=0
    for pid in "$@"; do
      for task in /proc/"$pid"/task/*/schedstat; do
        local ns
        read -r ns _ < "$task" 2> /dev/null || continue
        total=$((total + ns))
      done
    done
    echo "$total"
  }
  ticks() { # user + system clock ticks of the processes named
    local total=0
    for pid in "$@"; do
      [[ -r /proc/$pid/stat ]] || continue
      local stat
      stat=$(< "/proc/$pid/stat")
      stat=${stat##*) }
      read -r -a fields <<< "$stat"
      total=$((total + fields[11] + fields[12]))
    done
    echo "$total"
  }
  memory() { # FIELD PID...: kB of /proc/PID/smaps_rollup's Rss or Pss, added up
    local field=$1 total=0
    shift
    for pid in "$@"; do
      local kb
      kb=$(awk -v f="$field:" '$1 == f {print $2}' "/proc/$pid/smaps_rollup" 2> /dev/null || echo 0)
      total=$((total + ${kb:-0}))
    done
    echo "$total"
  }
  wait_until 10
  kill -0 "$korvel" || { echo "korvel ended: $(tail -5 "$work/korvel.log")" >&2; exit 1; }
  kill -0 "$peerpid" || { echo "the peer ended: $(tail -5 "$work/peer.log")" >&2; exit 1; }
  peers=$(process_tree "$peerpid" | tr '\n' ' ')
  korvels=$(process_tree "$korvel" | grep -v "^$korvel$" | tr '\n' ' ') # taskset execs Korvel: same pid
  korvels="$korvel $korvels"
  middle_moves "$seconds"
  xdotool mousemove 960 540
  k0=$(ticks $korvels) p0=$(ticks $peers) kn0=$(runtime $korvels) pn0=$(runtime $peers) t0=$(date +%s.%N)
  if [[ $motion == move ]]; then taskset -c 6 xdotool "${moves[@]}"; else sleep "$seconds"; fi
  k1=$(ticks $korvels) p1=$(ticks $peers) kn1=$(runtime $korvels) pn1=$(runtime $peers) t1=$(date +%s.%N)
  wait_until 60
  korvels="$korvel $(process_tree "$korvel" | grep -v "^$korvel$" | tr '\n' ' ')"
  rss=$(memory Rss $korvels) pss=$(memory Pss $korvels)
  names=$(for pid in $korvels; do cat "/proc/$pid/comm" 2> /dev/null; done | tr '\n' ',')
  hz=$(getconf CLK_TCK)
  percent() { echo "scale=3; 100 * ($1) / $hz / ($t1 - $t0)" | bc; }
  exact() { echo "scale=4; 100 * ($1) / 1000000000 / ($t1 - $t0)" | bc; }
  printf '%s\t%s\tkorvel_cpu_pct %s (%s)\tpeer_cpu_pct %s (%s)\tkorvel_rss_mb %s\tkorvel_pss_mb %s\tprocesses %s\n' \
    "$label" "$motion" "$(percent "$k1 - $k0")" "$(exact "$kn1 - $kn0")" "$(percent "$p1 - $p0")" \
    "$(exact "$pn1 - $pn0")" "$((rss / 1024))" "$((pss / 1024))" "${names%,}"
  exit 0
fi

command -v "$peer" > /dev/null || { echo "the peer $peer is not installed" >&2; exit 1; }
echo "# $(date -u +%FT%TZ) load: $(cut -d' ' -f1-3 /proc/loadavg) peer: $peer cores: $cores seconds: $seconds"
for ((round = 1; round <= rounds; round++)); do
  for pair in "$@"; do
    IDLE_SECONDS=$seconds IDLE_PEER=$peer IDLE_MOTION=$motion "$here/scripts/with-test-services.sh" "$0" --inside "${pair%%=*}" "${pair#*=}"
  done
done
echo "# done, load: $(cut -d' ' -f1-3 /proc/loadavg)"
