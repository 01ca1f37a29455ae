#!/usr/bin/env bash
# Times one of the README's two commands from a fresh clone of this repository's HEAD, pinned
# to two cores with two jobs, as the build figures of bench/README.md were taken:
#   bench/scripts/quiet.sh bench/scripts/clean-build.sh [--warm] [--cores 0,1] run|test
# run: `scripts/run.sh --version` (its build, then Korvel prints its version and ends);
# test: `scripts/test.sh` (build and the whole suite). Cold: the compiler cache off. --warm: a
# first clone fills a cache of its own, then a second clone is timed through it. --dry-run
# prints the steps instead of running them. The clones go under $TMPDIR and are kept.
set -euo pipefail
warm=0 cores=0,1 dry=0
while [[ ${1:-} == --* ]]; do
  case $1 in
  --warm) warm=1; shift ;;
  --cores) cores=$2; shift 2 ;;
  --dry-run) dry=1; shift ;;
  *) echo "clean-build.sh: unknown option $1" >&2; exit 2 ;;
  esac
done
case ${1:-} in
run) command=(bash scripts/run.sh --version) ;;
test) command=(bash scripts/test.sh) ;;
*) echo "usage: clean-build.sh [--warm] [--cores 0,1] [--dry-run] run|test" >&2; exit 2 ;;
esac
repo=$(git -C "$(dirname "$0")" rev-parse --show-toplevel)
commit=$(git -C "$repo" rev-parse --short HEAD)
work=$(mktemp -d "${TMPDIR:-/tmp}/korvel-clean-build.XXXXXX")
run() { if (( dry )); then echo "+ $*"; else "$@"; fi; }

environment=(KORVEL_JOBS=2)
if (( warm )); then
  environment+=(KORVEL_CCACHE_DIR="$work/ccache")
  run git clone -q "$repo" "$work/filling"
  run env -C "$work/filling" KORVEL_CCACHE_DIR="$work/ccache" "${command[@]}"
else
  environment+=(KORVEL_CCACHE=0)
fi
run git clone -q "$repo" "$work/clone"
echo "timing '${command[*]}' at $commit on cores $cores ($( ((warm)) && echo warm || echo cold) cache); $(uptime)"
started=$(date +%s)
run env -C "$work/clone" "${environment[@]}" taskset -c "$cores" "${command[@]}"
echo "took $(( $(date +%s) - started )) s; $(uptime)"
