# Sourced by the hand measurements: starts one Korvel of a build past the welcome guide and the
# what's new, in a home of its own, pinned to a core, and reads its processor time.
#   korvel_defaults CONFIG      writes CONFIG/korvel/defaults.json past the guide and the what's new
#   korvel_home_dirs HOME       makes HOME's data and cache folders and its config (korvel_defaults)
#   in_home HOME COMMAND...     execs COMMAND with HOME and the XDG folders below it, on X; start it
#                               with & (its pid is then COMMAND's)
#   launch_korvel BINARY CORE   starts BINARY in a fresh home; sets korvel_pid and korvel_home
#   start_korvel BUILD CORE     launch_korvel of BUILD/bin/korvel, until it shows a window
#   stop_korvel
#   process_tree PID            PID and its descendants, one a line
#   run_time_ns PID             the scheduler's run time of all the process's threads
#   voluntary_switches PID      their voluntary context switches
#   seconds_since TIME          seconds since TIME (date +%s.%N)
#   since                       seconds since `start` (date +%s.%N), set by the caller
#   wait_until SECONDS          sleeps until `since` reaches SECONDS
#   core_percent BEFORE AFTER SECONDS
#                               percent of one core from two run_time_ns readings SECONDS apart
#   core_share PID SECONDS      percent of one core PID runs over the next SECONDS, to two places
#   screen_size                 sets width and height, the X screen's
#   middle_moves SECONDS        sets `moves`: xdotool steps that move the pointer around the
#                               screen's middle every 100 ms for SECONDS
#   session_scratch NAME        inside a private desktop: sets `work` (a scratch folder) and
#                               `pids`, starts openbox when installed; on exit ends `pids` and
#                               removes the folder
#   flite_talk DIR COUNT PAUSE  COUNT lines of a meeting in two flite voices taking turns, at
#                               48 kHz, each followed by PAUSE seconds; sets `talk_parts`

korvel_defaults() {
  mkdir -p "$1/korvel"
  # The keys and the version are those of Updates/WhatsNew/KorvelWhatsNewVersionGate.h.
  local version
  version=$(sed -n 's/.*kFeatureVersion = "\([^"]*\)".*/\1/p' \
    "$(dirname "${BASH_SOURCE[0]}")/../../Updates/WhatsNew/KorvelWhatsNewVersionGate.h")
  cat > "$1/korvel/defaults.json" <<JSON
{"korvel.onboarding.v1": "skipped", "korvel.updates.hasLaunchedBefore": true,
 "korvel.loginItem.initialized": true, "korvel.whatsNew.seenFeatureVersion": "$version"}
JSON
}

korvel_home_dirs() {
  mkdir -p "$1/data" "$1/cache"
  korvel_defaults "$1/config"
}

in_home() {
  local home=$1
  shift
  HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
    QT_QPA_PLATFORM=xcb exec "$@"
}

launch_korvel() {
  local binary=$1 core=$2
  korvel_home=$(mktemp -d /tmp/korvel-bench-home.XXXXXX)
  korvel_home_dirs "$korvel_home"
  in_home "$korvel_home" taskset -c "$core" "$binary" > "$korvel_home/korvel.log" 2>&1 &
  korvel_pid=$!
}

start_korvel() {
  local build=$1 core=$2
  launch_korvel "$build/bin/korvel" "$core"
  for _ in $(seq 100); do
    xdotool search --onlyvisible --pid "$korvel_pid" > /dev/null 2>&1 && return 0
    kill -0 "$korvel_pid" 2> /dev/null || break
    sleep 0.1
  done
  echo "Korvel of $build did not show a window; its log:" >&2
  tail -n 20 "$korvel_home/korvel.log" >&2
  return 1
}

stop_korvel() {
  kill "$korvel_pid" 2> /dev/null || true
  wait "$korvel_pid" 2> /dev/null || true
  rm -rf "$korvel_home"
}

process_tree() {
  local child
  echo "$1"
  for child in $(pgrep -P "$1" || true); do process_tree "$child"; done
}

run_time_ns() {
  cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{ sum += $1 } END { printf "%.0f\n", sum }' # %d stops at 2^31 in mawk
}

voluntary_switches() {
  cat /proc/"$1"/task/*/status 2> /dev/null | awk '/^voluntary_ctxt_switches/ { sum += $2 } END { print sum }'
}

seconds_since() {
  awk -v now="$(date +%s.%N)" -v then="$1" 'BEGIN { print now - then }'
}

since() { echo "$(date +%s.%N) - $start" | bc; }

wait_until() { while (($(echo "$(since) < $1" | bc))); do sleep 0.2; done; }

core_percent() {
  awk -v b="$1" -v a="$2" -v t="$3" 'BEGIN { print 100 * (a - b) / 1e9 / t }'
}

core_share() {
  local a b
  a=$(run_time_ns "$1"); sleep "$2"; b=$(run_time_ns "$1")
  echo "scale=2; ($b - $a) / ($2 * 10000000)" | bc
}

screen_size() {
  read -r width height < <(xdpyinfo | awk '/dimensions:/ { split($2, size, "x"); print size[1], size[2] }')
}

middle_moves() {
  local i
  moves=()
  for ((i = 0; i < $1 * 10; i++)); do
    moves+=(mousemove $((900 + (i % 2) * 40)) $((520 + (i % 4) * 10)) sleep 0.1)
  done
}

session_scratch() {
  work=$(mktemp -d "/tmp/$1.XXXXXX")
  pids=()
  trap 'for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done; sleep 1; rm -rf "$work"' EXIT
  if command -v openbox > /dev/null; then
    openbox > "$work/openbox.log" 2>&1 &
    pids+=($!)
    sleep 0.5
  fi
}

flite_talk() {
  local dir=$1 count=$2 pause=$3 i voice
  local sentences=("the budget for the next quarter needs another review before we send it"
    "I agree and I think the design team should see the numbers first"
    "let us meet again on thursday morning to go through the open questions"
    "the customer asked whether the release can move one week earlier")
  talk_parts=()
  for i in $(seq 0 $((count - 1))); do
    voice=$([[ $((i % 2)) == 0 ]] && echo slt || echo rms)
    flite -voice "$voice" -t "${sentences[$((i % 4))]}" "$dir/part$i.wav"
    sox "$dir/part$i.wav" -r 48000 "$dir/part$i-48k.wav" pad 0 "$pause"
    talk_parts+=("$dir/part$i-48k.wav")
  done
}
