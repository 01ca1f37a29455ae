#!/usr/bin/env bash
# Where an idle Korvel's wake-ups, processor time and memory go, per source, with the rail
# hidden and the pointer moving over the screen's middle (as bench/scripts/idle-pointer.sh).
#   bench/scripts/idle-sources.sh [-s SECONDS] [-m move|still] [-e] KORVEL_BINARY
# Runs on a private desktop (scripts/with-test-services.sh, openbox when installed) in a fresh
# home past the welcome guide, Korvel on cores 2 and 3. From 10 s after the start, over SECONDS
# (60): per thread of Korvel and its children, the name (/proc/PID/task/TID/comm), times run
# and run time (/proc/PID/task/TID/schedstat) and voluntary switches. With -e, the events the
# main thread delivered in that window, by type and receiver (bench/scripts/idle-events/
# EventCount.cpp preloaded, built here with g++ and pkg-config's Qt6Core). At 60 s after the
# start: resident memory of each process by kind of mapping (/proc/PID/smaps).
set -euo pipefail
here=$(cd "$(dirname "$0")/../.." && pwd)
source "$here/bench/scripts/korvel-session.sh"
seconds=${IDLE_SECONDS:-60} motion=${IDLE_MOTION:-move} events=${IDLE_EVENTS:-0} cores=2,3
if [[ ${1:-} != --inside ]]; then
  while getopts s:m:e option; do
    case $option in
      s) seconds=$OPTARG ;;
      m) motion=$OPTARG ;;
      e) events=1 ;;
      *) exit 2 ;;
    esac
  done
  shift $((OPTIND - 1))
  (($# == 1)) || { echo "usage: $0 [-s SECONDS] [-m move|still] [-e] KORVEL_BINARY" >&2; exit 2; }
  binary=$(realpath "$1")
  shim=
  if ((events)); then
    shim=$(mktemp /tmp/idle-events.XXXXXX.so)
    g++ -std=c++20 -O2 -fPIC -shared $(pkg-config --cflags Qt6Core) \
      "$here/bench/scripts/idle-events/EventCount.cpp" -o "$shim" $(pkg-config --libs Qt6Core)
  fi
  echo "# $(date -u +%FT%TZ) load: $(cut -d' ' -f1-3 /proc/loadavg) $binary motion: $motion seconds: $seconds"
  IDLE_SECONDS=$seconds IDLE_MOTION=$motion IDLE_SHIM=$shim "$here/scripts/with-test-services.sh" "$0" --inside "$binary"
  [[ -z $shim ]] || rm -f "$shim"
  echo "# done, load: $(cut -d' ' -f1-3 /proc/loadavg)"
  exit 0
fi

binary=$2
session_scratch idle-sources
korvel_home_dirs "$work"
start=$(date +%s.%N)
KORVEL_EVENT_COUNT_FILE=$work/events.txt in_home "$work" \
  taskset -c "$cores" env ${IDLE_SHIM:+LD_PRELOAD=$IDLE_SHIM} "$binary" > "$work/korvel.log" 2>&1 &
korvel=$!
pids+=($korvel)
# pid tid name run_ns times_run voluntary_switches, one line per thread
threads() {
  for pid in $(process_tree "$korvel"); do
    for task in /proc/"$pid"/task/*; do
      local tid=${task##*/} run slices switches name
      read -r run _ slices < "$task/schedstat" 2> /dev/null || continue
      name=$(tr ' ' '_' < "$task/comm")
      switches=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status")
      echo "$pid $tid $name $run $slices $switches"
    done
  done
}
wait_until 10
kill -0 "$korvel" || { echo "korvel ended: $(tail -5 "$work/korvel.log")" >&2; exit 1; }
middle_moves "$seconds"
xdotool mousemove 960 540
sleep 1
threads > "$work/before.txt"
t0=$(date +%s.%N)
m_start=$(python3 -c 'import time; print(time.monotonic())') # the shim's clock
if [[ $motion == move ]]; then taskset -c 6 xdotool "${moves[@]}"; else sleep "$seconds"; fi
threads > "$work/after.txt"
t1=$(date +%s.%N)
m_end=$(python3 -c 'import time; print(time.monotonic())')
echo "## threads over $(echo "$t1 - $t0" | bc) s: times run per second, run time in ms, share of one core"
printf '%-8s %-8s %-20s %10s %10s %10s %9s\n' pid tid name runs/s switch/s run_ms core_%
join <(awk '{ print $2, $0 }' "$work/before.txt" | sort) <(awk '{ print $2, $0 }' "$work/after.txt" | sort) |
  awk -v t="$(echo "$t1 - $t0" | bc)" '{
    runs = ($12 - $6) / t; switches = ($13 - $7) / t; ms = ($11 - $5) / 1e6
    printf "%-8s %-8s %-20s %10.2f %10.2f %10.1f %9.4f\n", $2, $3, $4, runs, switches, ms, 100 * ms / 1000 / t
  }' | sort -k4,4nr
if [[ -s $work/events.txt ]]; then
  echo "## main-thread events in the window (between the last dumps before its ends), per second"
  awk -F'\t' '{ print $1 }' "$work/events.txt" | sort -u -n > "$work/stamps.txt"
  first=$(awk -v at="$m_start" '$1 <= at' "$work/stamps.txt" | tail -1)
  last=$(awk -v at="$m_end" '$1 <= at' "$work/stamps.txt" | tail -1)
  [[ -n $first ]] || first=$(head -1 "$work/stamps.txt")
  awk -F'\t' -v a="$first" -v b="$last" '
    $1 == a { before[$3 "\t" $4] = $2 }
    $1 == b { after[$3 "\t" $4] = $2 }
    END { for (k in after) { d = after[k] - before[k]; if (d > 0) printf "%8.3f\t%s\n", d / (b - a), k } }' "$work/events.txt" | sort -rn
fi
wait_until 60
echo "## resident memory at 60 s by mapping, MB (Rss, Pss, private dirty)"
for pid in $(process_tree "$korvel"); do
  echo "# $(cat /proc/"$pid"/comm) ($pid)"
  awk '
    /^[0-9a-f]+-[0-9a-f]+ / { path = (NF >= 6) ? $6 : "[anon]"
      if (path ~ /^\[heap\]/) kind = "heap"
      else if (path ~ /^\[stack/) kind = "stack"
      else if (path == "[anon]") kind = "anonymous (threads, allocators, JS heap)"
      else if (path ~ /\/dev\/dri|\/memfd:|SYSV|\/dev\/shm/) kind = "shared memory"
      else if (path ~ /\.(ttf|otf|ttc|pfb|pcf)/ || path ~ /fontconfig/) kind = "fonts"
      else if (path ~ /libQt6(Qml|QmlModels|QmlWorkerScript)/) kind = "Qt QML libraries"
      else if (path ~ /libQt6Quick/) kind = "Qt Quick libraries"
      else if (path ~ /libQt6/) kind = "other Qt libraries"
      else if (path ~ /qt6\/(qml|plugins)\//) kind = "Qt plugins and QML modules"
      else if (path ~ /libicu/) kind = "ICU"
      else if (path ~ /\/bin\/|korvel/) kind = "Korvel binary"
      else if (path ~ /\.so/) kind = "other libraries"
      else kind = "other files"
      next }
    $1 == "Rss:" { rss[kind] += $2 } $1 == "Pss:" { pss[kind] += $2 } $1 == "Private_Dirty:" { dirty[kind] += $2 }
    END { for (k in rss) { printf "%8.1f %8.1f %8.1f  %s\n", rss[k] / 1024, pss[k] / 1024, dirty[k] / 1024, k; total += rss[k]; tp += pss[k] }
          printf "%8.1f %8.1f %8s  total\n", total / 1024, tp / 1024, "" }' /proc/"$pid"/smaps | sort -rn
done
