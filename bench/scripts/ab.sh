#!/usr/bin/env bash
# Runs one measurement alternately against two builds, round after round, so that both see the
# same load; the figures of two builds are compared only within one such run. In CMD, {build}
# stands for the build folder of the turn; KORVEL_BINARY is that build's bin/korvel (the benches
# that start Korvel measure it) and KORVEL_BUILD the folder. Each run's output is prefixed with
# its round and build.
#   bench/scripts/ab.sh [--rounds 5] BUILD_A BUILD_B -- CMD...
# e.g. the start and resident figures of a change against its parent, in one quiet window:
#   bench/scripts/quiet.sh bench/scripts/ab.sh --rounds 5 ../before/build-tests build-tests -- \
#     scripts/with-test-services.sh build-tests/bench/app/korvel_startup_bench
set -euo pipefail
rounds=5
[[ ${1:-} == --rounds ]] && { rounds=$2; shift 2; }
[[ $# -ge 4 && $3 == -- ]] || { echo "usage: ab.sh [--rounds N] BUILD_A BUILD_B -- CMD..." >&2; exit 2; }
builds=("$(realpath "$1")" "$(realpath "$2")"); shift 3
for build in "${builds[@]}"; do
  [[ -x $build/bin/korvel ]] || { echo "ab.sh: no $build/bin/korvel" >&2; exit 2; }
done
names=(A B)
for round in $(seq "$rounds"); do
  # The order flips each round, so neither build always runs first.
  order=(0 1); (( round % 2 == 0 )) && order=(1 0)
  for i in "${order[@]}"; do
    build=${builds[$i]}
    args=()
    for arg in "$@"; do args+=("${arg//\{build\}/$build}"); done
    echo "== round $round, build ${names[$i]}: $build (load $(cut -d' ' -f1-3 /proc/loadavg))"
    KORVEL_BINARY=$build/bin/korvel KORVEL_BUILD=$build "${args[@]}" 2>&1 | sed "s|^|[$round ${names[$i]}] |"
  done
done
