# Sourced by the hand measurements: starts one Korvel of a build past the welcome guide and the
# what's new, in a home of its own, pinned to a core, and reads its processor time.
#   korvel_defaults CONFIG      writes CONFIG/korvel/defaults.json past the guide and the what's new
#   start_korvel BUILD CORE     sets korvel_pid and korvel_home
#   stop_korvel
#   run_time_ns PID             the scheduler's run time of all the process's threads
#   voluntary_switches PID      their voluntary context switches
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

start_korvel() {
  local build=$1 core=$2
  korvel_home=$(mktemp -d /tmp/korvel-bench-home.XXXXXX)
  mkdir -p "$korvel_home/data" "$korvel_home/cache"
  korvel_defaults "$korvel_home/config"
  HOME=$korvel_home XDG_CONFIG_HOME=$korvel_home/config XDG_DATA_HOME=$korvel_home/data \
    XDG_CACHE_HOME=$korvel_home/cache QT_QPA_PLATFORM=xcb \
    taskset -c "$core" "$build/bin/korvel" > "$korvel_home/korvel.log" 2>&1 &
  korvel_pid=$!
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

run_time_ns() {
  cat /proc/"$1"/task/*/schedstat 2> /dev/null | awk '{ sum += $1 } END { printf "%.0f\n", sum }' # %d stops at 2^31 in mawk
}

voluntary_switches() {
  cat /proc/"$1"/task/*/status 2> /dev/null | awk '/^voluntary_ctxt_switches/ { sum += $2 } END { print sum }'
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
