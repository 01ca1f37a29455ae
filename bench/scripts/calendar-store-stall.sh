#!/usr/bin/env bash
# The agenda store's longest main-thread stalls on 40,000 calendar files (bench/calendar): load
# average before and after, beside the figures. Run from the repository root inside
# bench/scripts/quiet.sh.
#   bench/scripts/calendar-store-stall.sh [path of calendar_store_stall_bench]
set -euo pipefail
bench=${1:-build-tests/bench/calendar/calendar_store_stall_bench}
uptime
"$bench"
uptime
