#!/usr/bin/env bash
# Builds the view gallery and renders every page in the light and dark colour schemes into
# PNG files under <build>/gallery (or the folder given), on a virtual X server with Mesa's
# software OpenGL so the graphical effects draw without a desktop. Pages render at twice
# their size (KORVEL_GALLERY_SCALE) so small glyphs can be judged.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KORVEL_BUILD_DIR:-$root/build}
out=${1:-$build/gallery}
[[ -f "$build/build.ninja" ]] || "$root/scripts/build.sh"
cmake --build "$build" -j4 --target korvel_view_gallery_app
for n in $(seq 120 199); do [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || break; done
Xvfb ":$n" -screen 0 2560x1600x24 -nolisten tcp > /dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
DISPLAY=":$n" QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=${KORVEL_GALLERY_SCALE:-2} LIBGL_ALWAYS_SOFTWARE=1 "$build/bin/korvel-view-gallery" "$out" "${@:2}"
echo "Gallery: $out"
