#!/usr/bin/env bash
# Installs the Debian packages named in the given list files that are not installed yet.
# When everything is installed it runs no apt command at all (and asks for no sudo).
# While another program holds apt's lock it waits for it, up to $KORVEL_APT_LOCK_WAIT
# seconds (default 600), and says so.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

installed() {
  [[ "$(dpkg-query -W -f='${Status}' "$1" 2> /dev/null || true)" == "install ok installed" ]]
}

wanted=()
for list in "$@"; do
  while read -r name _; do
    [[ -z "$name" || "$name" == \#* ]] && continue
    wanted+=("$name")
  done < "$here/$list"
done
missing=()
for name in "${wanted[@]}"; do
  installed "$name" || missing+=("$name")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo > /dev/null || { echo "Installing packages needs root or sudo: ${missing[*]}" >&2; exit 1; }
  sudo=(sudo)
fi
lock_wait=${KORVEL_APT_LOCK_WAIT:-600}

# Runs apt-get with the given arguments; while it fails because another apt or dpkg
# holds the lock, waits and tries again.
apt_run() {
  local log status said=""
  local deadline=$((SECONDS + lock_wait))
  log=$(mktemp)
  while true; do
    status=0
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=60 "$@" 2> "$log" || status=$?
    if [[ $status -ne 0 ]] && grep -q "Could not get lock\|Unable to acquire\|Unable to lock" "$log" \
       && [[ $SECONDS -lt $deadline ]]; then
      if [[ -z "$said" ]]; then
        echo "Another program is installing packages (apt's lock is held); waiting up to ${lock_wait} s for it." >&2
        said=1
      fi
      sleep 5
      continue
    fi
    cat "$log" >&2
    rm -f "$log"
    return "$status"
  done
}

echo "Installing ${#missing[@]} packages: ${missing[*]}"
apt_run update -qq
apt_run install -y -qq --no-install-recommends "${missing[@]}"
# A virtual package installs one that provides it but never reads as installed itself,
# so every later run would go back to apt: the lists name real packages only.
for name in "${missing[@]}"; do
  installed "$name" && continue
  echo "The package list names $name, which does not read as installed after installing it;" \
       "name the real package instead." >&2
  exit 1
done
