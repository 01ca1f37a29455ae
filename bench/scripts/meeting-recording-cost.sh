#!/usr/bin/env bash
# What a meeting recording with the live transcript costs the whole process: Korvel started
# in a fresh home on one core, a recording started from the capture panel's Meetings tab,
# flite speech without pauses played into the default sink (both lanes hear it), then the
# run time of all Korvel's threads over SECONDS, and per thread. Builds alternate, ROUNDS
# rounds. Needs the desktop of bench/scripts/desktop.sh (1920x1080, PulseAudio whose default
# source is the default sink's monitor), xdotool, flite and sox. Run inside bench/scripts/quiet.sh:
#   bench/scripts/quiet.sh bench/scripts/desktop.sh bench/scripts/meeting-recording-cost.sh \
#     [--rounds 2] [--seconds 20] [--core 4] [--shot FILE] BINARY [BINARY_B]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/korvel-session.sh"
rounds=2 seconds=20 core=4 shot=
while [[ ${1:-} == --* ]]; do
  case $1 in
  --rounds) rounds=$2; shift 2 ;;
  --seconds) seconds=$2; shift 2 ;;
  --core) core=$2; shift 2 ;;
  --shot) shot=$2; shift 2 ;;
  *) echo "meeting-recording-cost.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
[[ $# -ge 1 ]] || { echo "usage: meeting-recording-cost.sh [options] BINARY [BINARY_B]" >&2; exit 2; }
talk=$(mktemp -d /tmp/korvel-meeting-cost.XXXXXX)
trap 'stop_korvel 2>/dev/null || true; kill "${player:-}" 2>/dev/null || true; rm -rf "$talk"' EXIT
flite_talk "$talk" 8 0.2
sox "${talk_parts[@]}" "$talk/talk.wav" repeat 4

for round in $(seq "$rounds"); do
  for binary in "$@"; do
    # start_korvel runs BUILD/bin/korvel; a copy beside it (bin/korvel-main) is started the same way.
    if [[ $(basename "$binary") != korvel ]]; then
      korvel_home=$(mktemp -d /tmp/korvel-bench-home.XXXXXX)
      mkdir -p "$korvel_home/data" "$korvel_home/cache"
      korvel_defaults "$korvel_home/config"
      HOME=$korvel_home XDG_CONFIG_HOME=$korvel_home/config XDG_DATA_HOME=$korvel_home/data \
        XDG_CACHE_HOME=$korvel_home/cache QT_QPA_PLATFORM=xcb taskset -c "$core" "$binary" > "$korvel_home/korvel.log" 2>&1 &
      korvel_pid=$!
      sleep 3
    else
      start_korvel "$(dirname "$(dirname "$(realpath "$binary")")")" "$core"
    fi
    sleep 12
    xdotool mousemove 1919 487; sleep 1.5
    xdotool mousemove 1883 487 click 1; sleep 1.5
    xdotool mousemove 1668 345 click 1; sleep 2
    xdotool mousemove 1758 398 click 1; sleep 2
    paplay "$talk/talk.wav" & player=$!
    sleep 8
    before=$(run_time_ns "$korvel_pid")
    started=$(date +%s.%N)
    threads=$("$here/thread-cost.sh" "$korvel_pid" "$seconds" | head -n 6)
    elapsed=$(awk -v now="$(date +%s.%N)" -v then="$started" 'BEGIN { print now - then }')
    after=$(run_time_ns "$korvel_pid")
    [[ -n $shot && $round == 1 ]] && ffmpeg -loglevel error -y -f x11grab -video_size 1920x1080 -i "$DISPLAY" \
      -frames:v 1 "${shot%.png}-$(basename "$binary").png" || true
    printf 'round %d, %s: %.1f %% of one core over %.1f s (load %s)\n' "$round" "$binary" \
      "$(awk -v a="$after" -v b="$before" -v t="$elapsed" 'BEGIN { print 100 * (a - b) / 1e9 / t }')" "$elapsed" \
      "$(cut -d' ' -f1-3 /proc/loadavg)"
    printf '%s\n' "$threads" | sed 's/^/    /'
    kill "$player" 2> /dev/null || true; wait "$player" 2> /dev/null || true
    xdotool mousemove 1724 618 click 1; sleep 2
    stop_korvel
  done
done
