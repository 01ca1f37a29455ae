#!/usr/bin/env bash
# The reminders store's longest main-thread stalls (bench/reminders): load average before and
# after, beside the figures. Run from the repository root inside bench/scripts/quiet.sh.
#   bench/scripts/reminders-stall.sh [path of reminders_bench]
set -euo pipefail
bench=${1:-build-tests/bench/reminders/reminders_bench}
uptime
"$bench" --benchmark_filter='storeActionsStall|storeReload'
uptime
