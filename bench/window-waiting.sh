#!/bin/sh
# The window while more replies wait than its queue holds: BOARDS stand-in
# boards (default 12,000) answer the window's first search at once; its queue
# takes 8,192 and the rest wait in the socket, to be logged one a tick for
# the next twenty minutes. After SETTLE seconds (default 5) the window's CPU
# (user and system, from /proc) and its poll calls (perf's count of the
# poll system calls, made from outside the namespace: perf needs the host's
# root and process ids) are measured for MEASURE seconds (default 30),
# beside the same window with no board at all.
#
#   bench/window-waiting.sh [BUILD]         (default: build; RelWithDebInfo or Release)
#   WINDOW=/other/bin/pelinor bench/window-waiting.sh    another build's window
#
# Inside a private network namespace, on Qt's offscreen platform.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${PELINOR_BENCH_INSIDE:-}" != "1" ]; then
  build=$(cd "${1:-$root/build}" && pwd)
  window=${WINDOW:-$build/bin/pelinor}
  board=$build/bin/pelinor-board
  [ -x "$window" ] && [ -x "$board" ] || { echo "window-waiting: build $window and $board first" >&2; exit 2; }
  measure=${MEASURE:-30}
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  PELINOR_BENCH_INSIDE=1 WORK=$work WINDOW=$window BOARD=$board BOARDS=${BOARDS:-12000} \
    SETTLE=${SETTLE:-5} MEASURE=$measure QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen} \
    "$root/tests/netns/run-isolated" sh "$0" &
  inside=$!
  # Each window the inside measures is announced by a file; its poll calls
  # are counted from here meanwhile.
  phase=0
  while kill -0 "$inside" 2>/dev/null; do
    if [ -e "$work/start-$phase" ]; then
      pid=$(pgrep -n -x -f "$window" || true)
      if [ -n "$pid" ] && perf stat -x, -e syscalls:sys_enter_poll,syscalls:sys_enter_ppoll \
        -p "$pid" -- sleep "$measure" 2>"$work/perf-$phase.tmp"; then
        mv "$work/perf-$phase.tmp" "$work/perf-$phase"
      fi
      : >"$work/done-$phase"
      phase=$((phase + 1))
    fi
    sleep 0.1
  done
  wait "$inside"
  exit $?
fi

pids=""
cleanup() {
  for pid in $pids; do kill "$pid" 2>/dev/null || true; done
  for pid in $pids; do wait "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT
hz=$(getconf CLK_TCK)

# One pelinor-board plays at most 10,000 boards.
start_boards() {
  first=1
  program=0
  while [ "$first" -le "$1" ]; do
    count=$(($1 - first + 1))
    [ "$count" -gt 10000 ] && count=10000
    rm -f "$WORK/board$program.ready"
    "$BOARD" --boards "$count" --first-board "$first" --loopback-senders --quiet \
      --ready-file "$WORK/board$program.ready" 2>"$WORK/board$program.log" &
    pids="$pids $!"
    tries=0
    until [ -e "$WORK/board$program.ready" ]; do
      tries=$((tries + 1))
      [ "$tries" -lt 200 ] || { echo "pelinor-board did not start: $(cat "$WORK/board$program.log")" >&2; exit 1; }
      sleep 0.05
    done
    first=$((first + count))
    program=$((program + 1))
  done
}

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

phase=0
# measure LABEL: the window's CPU and poll calls, the boards already started.
measure() {
  "$WINDOW" 2>"$WORK/window.log" &
  window=$!
  pids="$pids $window"
  sleep "$SETTLE"
  : >"$WORK/start-$phase"
  before=$(ticks "$window")
  sleep "$MEASURE"
  after=$(ticks "$window")
  cpu=$(awk -v t=$((after - before)) -v hz="$hz" -v s="$MEASURE" \
    'BEGIN { printf "%.1f", 100 * t / hz / s }')
  while [ ! -e "$WORK/done-$phase" ]; do sleep 0.1; done
  polls="- (perf could not count)"
  if [ -e "$WORK/perf-$phase" ]; then
    polls=$(awk -F, '{ n += $1 } END { printf "%d", n }' "$WORK/perf-$phase")
  fi
  echo "| $1 | $cpu % | $polls |"
  kill "$window"
  wait "$window" 2>/dev/null || true
  phase=$((phase + 1))
}

echo "the window $WINDOW, measured for $MEASURE s after $SETTLE s"
echo "| boards answering | CPU of one core | poll calls |"
echo "|---|---:|---:|"
measure "none (idle)"
start_boards "$BOARDS"
measure "$BOARDS at once"
