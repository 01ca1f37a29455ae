#!/usr/bin/env bash
# Builds a release archive and prints its update-feed item.
#
#   scripts/make-release.sh --key PRIVATE.pem --url-base https://… [--build-dir DIR] [--out DIR]
#                           [-- extra CMake arguments]
#
# The archive is what `cmake --install` gives (bin/, lib/, share/), plus
# share/korvel/release.json naming its versions, packed as a gzip tar. It is signed with
# `openssl pkeyutl -sign -rawin` and the Ed25519 private key named by --key; no key is ever
# in the repository. Configure with -DKORVEL_UPDATE_FEED_URL=… -DKORVEL_UPDATE_PUBLIC_KEY=…
# (after --) so the release checks the feed and trusts the key's public half.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
key="" url_base="" build="$root/build-release" out="$root/releases-out"
while [[ $# -gt 0 ]]; do
  case "$1" in
    --key) key=$2; shift 2 ;;
    --url-base) url_base=${2%/}; shift 2 ;;
    --build-dir) build=$2; shift 2 ;;
    --out) out=$2; shift 2 ;;
    --) shift; break ;;
    *) echo "make-release.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
[[ -n "$key" && -r "$key" ]] || { echo "make-release.sh: --key names no readable private key file" >&2; exit 2; }
[[ -n "$url_base" ]] || { echo "make-release.sh: --url-base is missing" >&2; exit 2; }

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVEL_BUILD_TESTS=OFF \
  -DKORVEL_BUILD_BENCH=OFF "$@" > "$build.configure.log" 2>&1 || { cat "$build.configure.log"; exit 1; }
cmake --build "$build" -j "${KORVEL_JOBS:-$(nproc 2>/dev/null || echo 2)}" >&2

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage" >&2
version=$(sed -n 's/.*kKorvelVersion\[\] = "\(.*\)";/\1/p' "$build/Generated/KorvelVersion.h")
build_number=$(sed -n 's/.*kKorvelBuildNumber\[\] = "\(.*\)";/\1/p' "$build/Generated/KorvelVersion.h")
architecture=$(uname -m)
mkdir -p "$stage/share/korvel"
printf '{"displayVersion":"%s","buildVersion":"%s","architecture":"%s"}\n' \
  "$version" "$build_number" "$architecture" > "$stage/share/korvel/release.json"

mkdir -p "$out"
name="korvel-$version-$build_number-$architecture.tar.gz"
archive="$out/$name"
tar -C "$stage" --owner=0 --group=0 --numeric-owner --sort=name -czf "$archive" .
signature=$(openssl pkeyutl -sign -rawin -inkey "$key" -in "$archive" | base64 -w0)
length=$(stat -c %s "$archive")
sha256=$(sha256sum "$archive" | cut -d' ' -f1)
echo "Made $archive" >&2
printf '{"displayVersion": "%s", "buildVersion": "%s", "architecture": "%s", "url": "%s/%s", "length": %s, "sha256": "%s", "signature": "%s"}\n' \
  "$version" "$build_number" "$architecture" "$url_base" "$name" "$length" "$sha256" "$signature"
