#!/usr/bin/env bash
# Word error rate and processor time of pocketsphinx's live search under other arguments, on
# the meeting sentences of sentences.txt in flite's four voices (44 clips, about 3 minutes).
# Each argument is one set, run in turn with the live settings ("-maxhmmpf 3000" repeats
# them) for ROUNDS rounds, on one core. Run inside bench/scripts/quiet.sh:
#   bench/scripts/live-decoder-scan/run.sh ROUNDS "-maxhmmpf 3000" "-topn 3" ...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
rounds=$1; shift
work=$(mktemp -d /tmp/korvel-live-scan.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
g++ -O2 -o scan "$here/scan.cpp" $(pkg-config --cflags --libs pocketsphinx)
i=0
while IFS= read -r sentence; do
  for voice in slt awb rms kal; do
    flite -voice "$voice" -t "$sentence" -o voice.wav
    sox voice.wav -r 16000 -e signed -b 16 -c 1 -t raw "clip$i-$voice.raw" pad 0.3 0.5
    echo "$sentence" > "clip$i-$voice.txt"
  done
  i=$((i + 1))
done < "$here/sentences.txt"
for round in $(seq "$rounds"); do
  for set in "$@"; do
    # shellcheck disable=SC2086
    echo "round $round  $set  $(taskset -c "${KORVEL_CORE:-4}" ./scan $set)"
  done
done
