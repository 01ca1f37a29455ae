#!/usr/bin/env bash
# Korvel's resident memory over one-minute meetings recorded from the capture panel's Meetings
# tab, live transcript on, with 58 s of flite speech played into the default sink, each analysed
# after its stop. Needs a 1920x1080 display, a session bus and PulseAudio (as
# scripts/with-test-services.sh gives them), xdotool, flite, sox and ffmpeg; starts openbox when it is
# installed and no window manager runs. Korvel runs in a fresh home under OUT.
#   scripts/with-test-services.sh bench/analysis/recorded_meetings_memory.sh build-tests/bin/korvel 3 /tmp/meetings
# Prints, per meeting: resident memory before the recording, its peak from the stop until the
# analysis ended, and 60 s after. OUT keeps the samples (rss.txt), the smaps of the start, of
# the panel shown, and of 60 s after the first meeting, and screenshots of the first meeting.
set -euo pipefail
binary=$(realpath "$1"); meetings=${2:-3}; out=$(realpath -m "${3:-/tmp/korvel-recorded-meetings}")
settle=${KORVEL_BENCH_SETTLE_SECONDS:-60} # before the first snapshot and after the panel shows
rm -rf "$out"; mkdir -p "$out"
export HOME=$out/home XDG_CONFIG_HOME=$out/home/.config XDG_DATA_HOME=$out/home/.local/share XDG_CACHE_HOME=$out/home/.cache
source "$(dirname "$0")/../scripts/korvel-session.sh"
korvel_defaults "$XDG_CONFIG_HOME"
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done' EXIT
if command -v openbox > /dev/null && ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window; then
  openbox > "$out/openbox.log" 2>&1 & pids+=($!)
  sleep 0.5
fi

# 58 s of two flite voices taking turns, at 48 kHz.
flite_talk "$out" 12 1
sox "${talk_parts[@]}" "$out/talk-long.wav"
sox "$out/talk-long.wav" "$out/talk.wav" pad 0 60 trim 0 58

"$binary" > "$out/korvel.log" 2>&1 & pid=$!; pids+=($pid)
t0=$(date +%s.%N)
now() { echo "$(date +%s.%N) - $t0" | bc; }
rss() { awk '/VmRSS/{printf "%.1f", $2/1024}' "/proc/$pid/status"; }
( while kill -0 $pid 2>/dev/null; do echo "$(now) $(awk '/VmRSS/{print $2}' /proc/$pid/status 2>/dev/null)"; sleep 0.25; done ) > "$out/rss.txt" &
pids+=($!)
snap() { cp "/proc/$pid/smaps" "$out/smaps-$1.txt"; }
shot() { ffmpeg -loglevel error -y -f x11grab -video_size 1920x1080 -i "$DISPLAY" -frames:v 1 "$out/$1.png" || true; }
sleep "$settle"
snap start
# The capture panel's Meetings tab: the right edge, the capture glyph, the tab.
xdotool mousemove 1919 487; sleep 1.5
xdotool mousemove 1883 487 click 1; sleep 1.5
xdotool mousemove 1668 345 click 1; sleep 2
shot panel
sleep "$settle"
snap panel
library=$XDG_DATA_HOME/Korvel/Meetings
for m in $(seq 1 "$meetings"); do
  before=$(rss)
  xdotool mousemove 1758 398 click 1
  sleep 1
  paplay "$out/talk.wav" &
  sleep 59
  [[ $m == 1 ]] && shot recording
  stopped=$(now)
  xdotool mousemove 1724 618 click 1
  for _ in $(seq 1200); do
    n=$(cat "$library"/*/meeting.json 2>/dev/null | grep -o '"status" *: *"[a-zA-Z]*"' | grep -c -E 'ready|failed' || true)
    [[ $n -ge $m ]] && break; sleep 0.25
  done
  ended=$(now)
  [[ $m == 1 ]] && shot analysed
  sleep 60
  after=$(rss)
  [[ $m == 1 ]] && snap after1
  peak=$(awk -v a="$stopped" -v b="$ended" '$1 >= a && $1 <= b && $2 > p { p = $2 } END { printf "%.1f", p / 1024 }' "$out/rss.txt")
  printf 'meeting %d: before %s MB, peak after the stop %s MB, analysis ended %.1f s after the stop, 60 s after %s MB\n' \
    "$m" "$before" "$peak" "$(echo "$ended - $stopped" | bc)" "$after" | tee -a "$out/summary.txt"
done
grep -h -o '"status" *: *"[a-zA-Z]*"' "$library"/*/meeting.json | sort | uniq -c | tee -a "$out/summary.txt"
