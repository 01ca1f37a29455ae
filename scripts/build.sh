#!/usr/bin/env bash
# Configures and builds Korvel into ./build (or $KORVEL_BUILD_DIR). Arguments go to
# CMake's configure step, e.g. -DKORVEL_BUILD_TESTS=OFF.
#
# Compiles go through ccache when it is installed. Its cache lives outside the clone
# ($KORVEL_CCACHE_DIR, default ~/.cache/korvel-ccache) with paths taken relative to the
# clone, so a fresh clone on the same machine, wherever it lies, reuses earlier work.
# KORVEL_CCACHE=0 turns it off.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVEL_BUILD_DIR:-$root/build}
jobs=${KORVEL_JOBS:-$(nproc 2>/dev/null || echo 2)}
mkdir -p "$build"

launcher=()
if [[ "${KORVEL_CCACHE:-1}" != 0 ]] && command -v ccache > /dev/null; then
  cache=${KORVEL_CCACHE_DIR:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/korvel-ccache}
  mkdir -p "$cache"
  # The settings ride along in the launcher, so a later `cmake --build` uses them too.
  compiler_launcher="env;CCACHE_DIR=$cache;CCACHE_BASEDIR=$root;CCACHE_NOHASHDIR=true;CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime;ccache"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER="$compiler_launcher" -DCMAKE_CXX_COMPILER_LAUNCHER="$compiler_launcher")
else
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=)
fi

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${launcher[@]}" "$@" \
  > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "$jobs"
