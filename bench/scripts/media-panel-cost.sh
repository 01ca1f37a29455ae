#!/usr/bin/env bash
# The whole Korvel process's share of a core while music plays, with the media panel closed
# and open, for one or more builds in turn (A/B alternation in the same window).
# Run inside scripts/with-test-services.sh (X server, session bus, PulseAudio with a null
# sink), inside bench/scripts/quiet.sh:
#   scripts/with-test-services.sh bench/scripts/media-panel-cost.sh ROUNDS SECONDS BIN_A [BIN_B ...]
# e.g. ... media-panel-cost.sh 3 20 build-tests/bin/korvel /other/build-tests/bin/korvel
# The music is a sox-made loop of plucked notes and noise bursts played by mpv, which shows
# itself over MPRIS (mpv-mpris). Korvel runs pinned to core ${KORVEL_CORE:-5} on the Qt Quick
# scene graph it chooses (the software one where no DRM render node exists), in a home past
# the welcome guide; the panel is opened by moving to
# the right edge and clicking the media glyph (1920x1080 screen). Figures are the scheduler's
# run time of the process's threads over SECONDS each.
# With KORVEL_MEDIA_PROFILE=DIR, each open panel is then also looked into for SECONDS more:
# each thread's share (thread-cost.sh) and a perf profile with call graphs, into DIR as
# threads-ROUND-N.txt and perf-ROUND-N.data (N the binary's place in the list); perf takes
# KORVEL_MEDIA_PERF_ARGS (default -g; "--call-graph dwarf" unwinds through stripped libraries).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/korvel-session.sh"
rounds=$1; seconds=$2; shift 2
binaries=("$@")
core=${KORVEL_CORE:-5}
work=$(mktemp -d /tmp/korvel-media-cost.XXXXXX)
pids=()
cleanup() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; rm -rf "$work"; }
trap cleanup EXIT

# Music: sixteen plucked notes, each followed by a short burst of noise, looped.
i=0
for f in 110 220 330 165 440 880 247 196 523 392 131 660 294 988 175 349; do
  sox -n -r 48000 -c 2 "$work/n$i.wav" synth 0.3 pluck "$f" fade 0 0.3 0.25
  sox -n -r 48000 -c 2 "$work/d$i.wav" synth 0.05 brownnoise fade 0 0.05 0.04 pad 0 0.15
  i=$((i + 1))
done
sox $(for j in $(seq 0 15); do echo "$work/n$j.wav $work/d$j.wav"; done) "$work/music.flac" norm -3
mpv --no-video --no-config --loop=inf --script=/usr/lib/mpv-mpris/mpris.so --ao=pulse "$work/music.flac" \
  > "$work/mpv.log" 2>&1 &
pids+=($!)
sleep 2

for round in $(seq "$rounds"); do
  for n in "${!binaries[@]}"; do
    binary=${binaries[$n]}
    start_korvel "${binary%/bin/korvel}" "$core"
    korvel=$korvel_pid
    sleep 2
    xdotool mousemove 960 540
    sleep 2
    closed=$(core_share "$korvel" "$seconds")
    xdotool mousemove 1919 540; sleep 0.8; xdotool mousemove 1890 540; sleep 0.8
    xdotool mousemove 1883 531 click 1
    sleep 3
    open=$(core_share "$korvel" "$seconds")
    if [[ -n ${KORVEL_MEDIA_PROFILE:-} ]]; then
      mkdir -p "$KORVEL_MEDIA_PROFILE"
      "$(dirname "${BASH_SOURCE[0]}")/thread-cost.sh" "$korvel" "$seconds" > "$KORVEL_MEDIA_PROFILE/threads-$round-$n.txt"
      perf record -q ${KORVEL_MEDIA_PERF_ARGS:--g} -p "$korvel" -o "$KORVEL_MEDIA_PROFILE/perf-$round-$n.data" -- sleep "$seconds" > /dev/null 2>&1 || true
    fi
    stop_korvel
    echo "round $round  $binary  closed ${closed}%  open ${open}%  difference $(echo "$open - $closed" | bc)%  (load $(cut -d' ' -f1-3 /proc/loadavg))"
  done
done
