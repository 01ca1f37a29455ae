#!/usr/bin/env bash
# The spectrum view bench on Qt Quick's software scene graph for this build and others, one
# after the other in the same window. Run inside scripts/with-test-services.sh (and, on a
# shared machine, inside bench/scripts/quiet.sh):
#   scripts/with-test-services.sh bench/scripts/spectrum-view-ab.sh build-tests /other/build-tests
set -euo pipefail
uptime
for build in "$@"; do
  echo "== $build"
  QT_QUICK_BACKEND=software QT_QPA_PLATFORM=xcb taskset -c "${KORVEL_CORE:-5}" \
    "$build/bench/media/spectrum_view_bench" 2>&1 | grep SpectrumViewFrames
done
uptime
