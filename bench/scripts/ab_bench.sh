#!/usr/bin/env bash
# Runs one bench program of two builds in turn, A B A B..., printing the load average before
# each run, so that both builds see the same machine. Run it under /work/notes/slot.sh --all.
#   bench/scripts/ab_bench.sh ROUNDS BEFORE_BUILD AFTER_BUILD PROGRAM [ARGS...]
#   e.g. bench/scripts/ab_bench.sh 2 ../store-audit-before/build-tests build-tests \
#        bench/recorder/recorder_actions_bench
set -euo pipefail
rounds=$1 before=$2 after=$3 program=$4
shift 4
for ((round = 1; round <= rounds; ++round)); do
  for side in before after; do
    build=$before
    [[ $side == after ]] && build=$after
    echo "== $side round $round: $(uptime)"
    "$build/$program" --benchmark_format=console "$@" 2>&1 | grep -E "^[a-zA-Z].*(ms|_ms=)|ERROR|error" || true
  done
done
