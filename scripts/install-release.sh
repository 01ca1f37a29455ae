#!/usr/bin/env bash
# Installs a release archive made by make-release.sh for this account:
#
#   scripts/install-release.sh ARCHIVE
#
# The release is unpacked into $XDG_DATA_HOME/korvel-app/releases/<build>.partial and renamed
# to releases/<build>; "current" is then replaced by renaming a "current.new" link onto it, so
# it only ever names a complete release. ~/.local/bin/korvel starts "current/bin/korvel", and
# the desktop entry and icon go to ~/.local/share/applications and the hicolor theme.
set -euo pipefail
archive=${1:?usage: install-release.sh ARCHIVE}
data=${XDG_DATA_HOME:-$HOME/.local/share}
root="$data/korvel-app"

# Only plain relative paths: no absolute names and no "..".
if tar -tzf "$archive" | grep -Eq '^/|(^|/)\.\.(/|$)'; then
  echo "install-release.sh: the archive holds paths outside its folder" >&2
  exit 1
fi
build=$(tar -xzOf "$archive" ./share/korvel/release.json | sed -n 's/.*"buildVersion":"\([^"/]*\)".*/\1/p')
[[ -n "$build" && "$build" != . && "$build" != .. ]] || { echo "install-release.sh: the archive names no build" >&2; exit 1; }

mkdir -p "$root/releases"
partial="$root/releases/$build.partial"
rm -rf "$partial"
# However the script ends, the partial folder does not stay: it is renamed into place or removed.
trap 'rm -rf "$partial"' EXIT
mkdir "$partial"
tar -xzf "$archive" -C "$partial" --no-same-owner --no-overwrite-dir
[[ -x "$partial/bin/korvel" ]] || { rm -rf "$partial"; echo "install-release.sh: the archive holds no bin/korvel" >&2; exit 1; }
if [[ -e "$root/releases/$build" && "$(readlink "$root/current" || true)" != "releases/$build" ]]; then
  rm -rf "$root/releases/$build"
fi
if [[ -e "$root/releases/$build" ]]; then
  rm -rf "$partial"   # this build is already current
else
  mv -T "$partial" "$root/releases/$build"
fi
ln -sfn "releases/$build" "$root/current.new"
mv -T "$root/current.new" "$root/current"

mkdir -p "$HOME/.local/bin" "$data/applications" "$data/icons/hicolor/scalable/apps"
ln -sfn "$root/current/bin/korvel" "$HOME/.local/bin/korvel"
sed "s|^Exec=.*|Exec=\"$HOME/.local/bin/korvel\"|" "$root/current/share/applications/app.korvel.Korvel.desktop" \
  > "$data/applications/app.korvel.Korvel.desktop"
cp "$root/current/share/icons/hicolor/scalable/apps/app.korvel.Korvel.svg" "$data/icons/hicolor/scalable/apps/"
echo "Installed build $build; start it with ~/.local/bin/korvel"
