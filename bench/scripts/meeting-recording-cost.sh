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
    # start_korvel runs BUILD/bin/korvel; a copy beside it (bin/korvel-main) is launched alone.
    if [[ $(basename "$binary") != korvel ]]; then
      launch_korvel "$binary" "$core"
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
    elapsed=$(seconds_since "$started")
    after=$(run_time_ns "$korvel_pid")
    [[ -n $shot && $round == 1 ]] && ffmpeg -loglevel error -y -f x11grab -video_size 1920x1080 -i "$DISPLAY" \
      -frames:v 1 "${shot%.png}-$(basename "$binary").png" || true
    printf 'round %d, %s: %.1f %% of one core over %.1f s (load %s)\n' "$round" "$binary" \
      "$(core_percent "$before" "$after" "$elapsed")" "$elapsed" \
      "$(cut -d' ' -f1-3 /proc/loadavg)"
    printf '%s\n' "$threads" | sed 's/^/    /'
    kill "$player" 2> /dev/null || true; wait "$player" 2> /dev/null || true
    xdotool mousemove 1724 618 click 1; sleep 2
    stop_korvel
  done
done
