#!/usr/bin/env bash
# Installs what is missing, builds Korvel and its tests, and runs the whole suite with
# ctest inside the test services (virtual display, session bus, sound server).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
"$here/install-packages.sh" packages-build.txt packages-test.txt
# The run command switches the tests and benchmarks off in the same build folder.
"$here/build.sh" -DKORVEL_BUILD_TESTS=ON -DKORVEL_BUILD_BENCH=ON
cd "${KORVEL_BUILD_DIR:-$root/build}"
"$here/with-test-services.sh" ctest --output-on-failure --timeout 600 -j "$(nproc 2>/dev/null || echo 2)" "$@"
