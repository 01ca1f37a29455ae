#!/usr/bin/env bash
# Korvel's resident memory around a large list or large copies, beside the same build with a
# small one, each case in a Korvel of its own (fresh home past the welcome guide, pinned to
# core ${KORVEL_CORE:-5}). Run on a private composited desktop (bench/scripts/desktop.sh),
# inside bench/scripts/quiet.sh; needs xdotool, and xclip for the clipboard.
#   bench/scripts/panel-memory.sh reminders ROUNDS BINARY COUNT...
#     COUNT to-dos in one list (the "remindersFolder" a vdir folder): resident before the
#     reminders panel opens, with it open, and 10 s after it closed
#   bench/scripts/panel-memory.sh clipboard ROUNDS BINARY BYTES...
#     three texts of BYTES copied in a row (xclip), the clipboard panel opened and closed
#     after them: resident before them, and 20 s after the last
# Resident is VmRSS and Pss (smaps_rollup), in MB. Korvel's rail holds all seven modules; a
# panel opens by the pointer at the screen's right edge and a click on its glyph (1920x1080
# screen), and closes by Escape.
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/korvel-session.sh"
kind=$1 rounds=$2 binary=$3
shift 3
sizes=("$@")
core=${KORVEL_CORE:-5}
# The glyphs' heights on the rail of seven modules.
declare -A glyph_y=([clipboard]=592 [reminders]=644)

megabytes() { awk '/^'"$2"':/ { printf "%.1f", $2 / 1024 }' "/proc/$1/$3"; }
resident() { echo "$(megabytes "$1" VmRSS status)/$(megabytes "$1" Pss smaps_rollup)"; }

open_panel() {
  xdotool mousemove 960 540; sleep 0.5
  xdotool mousemove 1919 540; sleep 0.8; xdotool mousemove 1890 540; sleep 0.8
  xdotool mousemove 1883 "${glyph_y[$1]}" click 1
}
close_panel() { xdotool key Escape; sleep 0.5; xdotool mousemove 960 540; }

# A home past the welcome guide whose rail holds every module; `$1` more settings, as JSON members.
make_home() {
  korvel_home=$(mktemp -d /tmp/korvel-bench-home.XXXXXX)
  korvel_home_dirs "$korvel_home"
  local modules='"calendar", "recorder", "media", "files", "clipboard", "reminders", "notes"'
  sed -i "s|^{|{\"korvel.preferences.v1\": {\"enabledIDs\": [$modules]}, $1|" "$korvel_home/config/korvel/defaults.json"
}
start_in_home() {
  in_home "$korvel_home" taskset -c "$core" "$binary" > "$korvel_home/korvel.log" 2>&1 &
  korvel_pid=$!
}

write_todos() {
  local list=$1/errands count=$2 i
  mkdir -p "$list"
  printf Errands > "$list/displayname"
  for ((i = 0; i < count; i++)); do
    printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//bench//EN\r\nBEGIN:VTODO\r\nUID:%d\r\nDTSTAMP:20260101T000000Z\r\nSUMMARY:Reminder number %d\r\nEND:VTODO\r\nEND:VCALENDAR\r\n' \
      "$i" "$i" > "$list/$i.ics"
  done
}

reminders_case() {
  local count=$1 folder
  folder=$(mktemp -d /tmp/korvel-bench-todos.XXXXXX)
  write_todos "$folder" "$count"
  make_home "\"remindersFolder\": \"$folder\", "
  start_in_home
  sleep 8
  local before open after
  before=$(resident "$korvel_pid")
  open_panel reminders
  sleep 8
  open=$(resident "$korvel_pid")
  close_panel
  sleep 10
  after=$(resident "$korvel_pid")
  stop_korvel
  rm -rf "$folder"
  echo "$count to-dos: before $before  open $open  10 s after closing $after  (MB VmRSS/Pss, load $(cut -d' ' -f1-3 /proc/loadavg))"
}

clipboard_case() {
  local bytes=$1 text before after n
  text=$(mktemp /tmp/korvel-bench-text.XXXXXX)
  yes 'a line of copied words, as a log or a data file holds them' | head -c "$bytes" > "$text" || true
  make_home ""
  start_in_home
  sleep 8
  before=$(resident "$korvel_pid")
  for n in 1 2 3; do
    # Each copy differs from the one before in its first byte, so each is a new entry.
    { printf '%d' "$n"; tail -c +2 "$text"; } | xclip -selection clipboard -i
    sleep 6
  done
  open_panel clipboard
  sleep 3
  close_panel
  sleep 20
  after=$(resident "$korvel_pid")
  stop_korvel
  rm -f "$text"
  echo "three texts of $bytes bytes: before $before  20 s after the last $after  (MB VmRSS/Pss, load $(cut -d' ' -f1-3 /proc/loadavg))"
}

for round in $(seq "$rounds"); do
  for size in "${sizes[@]}"; do
    "${kind}_case" "$size"
  done
done
