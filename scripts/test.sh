#!/usr/bin/env bash
# Installs what is missing, builds Korvel and its tests, and runs the whole suite with
# ctest inside the test services (virtual display, session bus, sound server).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
"$here/install-packages.sh" packages-build.txt packages-test.txt
# The tests build into their own folder (build-tests, or $KORVEL_BUILD_DIR) without debug
# information, with views as byte code and the lld linker, which takes a third off the build.
export KORVEL_BUILD_DIR=${KORVEL_BUILD_DIR:-$root/build-tests}
flags=(-DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG"
       "-DCMAKE_C_FLAGS_RELEASE=-O2 -DNDEBUG" -DKORVEL_QML_TO_CPP=OFF
       -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=lld -DCMAKE_SHARED_LINKER_FLAGS=-fuse-ld=lld)
"$here/build.sh" -DKORVEL_BUILD_TESTS=ON -DKORVEL_BUILD_BENCH=ON "${flags[@]}"
cd "$KORVEL_BUILD_DIR"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
"$here/with-test-services.sh" ctest --output-on-failure --timeout 600 -j "$(nproc 2>/dev/null || echo 2)" "$@" 2>&1 \
  | tee "$log" || status=$?
# The closing line counts the tests that did not run (ctest lists them above it).
skipped=$(awk '/^The following tests did not run:/ { list = 1; next }
               list && /^[[:space:]]+[0-9]+ - / { count++; next }
               list { list = 0 }
               END { print count + 0 }' "$log")
echo "Skipped: $skipped test(s), listed above under \"The following tests did not run\"."
exit "$status"
