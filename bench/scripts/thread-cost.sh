#!/usr/bin/env bash
# Where a running process's time goes: each thread's scheduler run time over a window
# (/proc/PID/task/*/schedstat), as a share of one core, with the thread's name.
#   bench/scripts/thread-cost.sh [--after SECONDS] PID SECONDS
# --after waits that long first (e.g. until a bench has started its recording).
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/korvel-session.sh"
after=0
[[ ${1:-} == --after ]] && { after=$2; shift 2; }
[[ $# -eq 2 ]] || { echo "usage: thread-cost.sh [--after SECONDS] PID SECONDS" >&2; exit 2; }
pid=$1 seconds=$2
sleep "$after"

sample() {
  local task
  for task in /proc/"$pid"/task/*; do
    [[ -r $task/schedstat ]] || continue
    printf '%s %s %s\n' "${task##*/}" "$(cut -d' ' -f1 "$task/schedstat" 2> /dev/null || echo 0)" \
      "$(tr ' ' '_' < "$task/comm" 2> /dev/null || echo gone)"
  done
}

first=$(sample)
started=$(date +%s.%N)
sleep "$seconds"
second=$(sample)
elapsed=$(seconds_since "$started")
# Threads that ended within the window count from zero at their last sample's absence.
awk -v elapsed="$elapsed" '
  NR == FNR { before[$1] = $2; next }
  { used = $2 - (($1 in before) ? before[$1] : 0); total += used
    if (used > 0) printf "%8.3f %%  %-28s tid %s\n", 100 * used / 1e9 / elapsed, $3, $1 }
  END { printf "%8.3f %%  all threads over %.1f s (load %s)\n", 100 * total / 1e9 / elapsed, elapsed, load }
' load="$(cut -d' ' -f1-3 /proc/loadavg)" <(printf '%s\n' "$first") <(printf '%s\n' "$second") | sort -rn
