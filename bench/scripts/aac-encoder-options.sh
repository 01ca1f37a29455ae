#!/usr/bin/env bash
# Processor time of FFmpeg's native AAC encoder under other options, at the voice recorder's
# format (44.1 kHz mono float, 128 kbit/s, fragmented .m4a), on five minutes of flite speech
# in four voices. Sets alternate, ROUNDS rounds; each line is one encode's user+system
# seconds for 300 s of audio. Run inside bench/scripts/quiet.sh:
#   bench/scripts/aac-encoder-options.sh ROUNDS "-aac_coder fast -aac_tns 0" "-aac_coder fast -aac_tns 0 -aac_pns 0" ...
set -euo pipefail
rounds=$1; shift
work=$(mktemp -d /tmp/korvel-aac-options.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
text="Please send the quarterly budget report to the marketing team before Friday. Let us review the sales numbers for the last quarter."
parts=()
for voice in slt awb rms kal; do
  flite -voice "$voice" -t "$text" -o "$voice.wav"
  sox "$voice.wav" -r 44100 -c 1 "r-$voice.wav" pad 0 0.5
  parts+=("r-$voice.wav")
done
sox "${parts[@]}" once.wav
sox once.wav -e floating-point -b 32 -t raw talk.f32 repeat 40 trim 0 300
for round in $(seq "$rounds"); do
  for set in "$@"; do
    # shellcheck disable=SC2086
    used=$( { /usr/bin/time -f '%U %S' taskset -c "${KORVEL_CORE:-4}" ffmpeg -v error -y -f f32le -ar 44100 -ac 1 \
      -i talk.f32 -c:a aac -b:a 128k $set -movflags empty_moov+default_base_moof+frag_discont \
      -frag_duration 1000000 -f ipod out.m4a; } 2>&1 | awk '{ print $1 + $2 }')
    probe=$(ffprobe -v error -show_entries stream=codec_name,sample_rate,channels,bit_rate -of csv=p=0 out.m4a | tr '\n' ' ')
    echo "round $round  $set  ${used} s  ($probe)"
  done
done
