#!/bin/bash
# What the command line's intake costs beside a bare receive loop, measured
# side by side in one run, in one private network namespace.
#
#   bench/cli-intake.sh [BUILD_DIR]        (default: ./build; Release for figures)
#   BOARDS=1000 ROUNDS=7 CPU=2 bench/cli-intake.sh
#   CLI=other/bin/pelinor-cli bench/cli-intake.sh    (another build's pelinor-cli beside the same floor)
#
# pelinor-board plays BOARDS boards that answer each request after a delay.
# Each receiver sends its request and is then stopped (SIGSTOP) until every
# reply is waiting in its socket, then let go: `pelinor-cli search --fast
# --json` (its intake: every reply taken in, decoded, logged and listed, the
# log not written out), `pelinor-cli search --fast` (the same with the log
# written, to /dev/null), and raw_receiver with a bare recvfrom loop and
# with a bare recvmmsg loop. The preloaded drain timer
# (libpelinor_drain_timer.so) times each of them the same way: from the
# receive that first finds a datagram waiting until the process waits again
# with its socket found empty. The receivers take turns, round after round;
# the table gives each round and the medians, and the ratios of the medians.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
boards=${BOARDS:-1000}
rounds=${ROUNDS:-7}
cli=${CLI:-$build/bin/pelinor-cli}
cpu=${CPU:-2}  # the receivers run pinned to this processor, the boards beside it
board=$build/bin/pelinor-board
raw=$build/bin/raw_receiver
timer=$build/bin/libpelinor_drain_timer.so
delay_ms=400  # the replies leave this long after each request

if [ "${PELINOR_BENCH_INSIDE:-}" != "1" ]; then
  for f in "$cli" "$board" "$raw" "$timer"; do
    [ -e "$f" ] || { echo "cli-intake: $f is missing; build $build first (not a sanitizer build)" >&2; exit 2; }
  done
  cli=$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")
  PELINOR_BENCH_INSIDE=1 BOARDS=$boards ROUNDS=$rounds CLI=$cli CPU=$cpu exec "$root/tests/netns/run-isolated" bash "$0" "$build"
fi

work=$(mktemp -d)
board_pid=""
cleanup() {
  if [ -n "$board_pid" ]; then kill "$board_pid" 2>/dev/null || true; wait "$board_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

taskset -c "$((cpu + 1))" "$board" --boards "$boards" --loopback-senders --quiet --delay "$delay_ms" \
  2>"$work/board.log" &
board_pid=$!
for _ in $(seq 100); do
  [ -n "$(ss -Hlun 'sport = :9999')" ] && break
  sleep 0.05
done
[ -n "$(ss -Hlun 'sport = :9999')" ] || { echo "cli-intake: pelinor-board did not start" >&2; cat "$work/board.log" >&2; exit 1; }

# Runs one receiver; prints the nanoseconds of its drain of all the replies,
# or "-" when it never took them all in one drain.
measure() {
  local kind=$1 report=$work/$1.$2
  : >"$report"
  case $kind in
    intake) LD_PRELOAD=$timer PELINOR_DRAIN_REPORT=$report taskset -c "$cpu" "$cli" search --fast --json >/dev/null 2>&1 & ;;
    log) LD_PRELOAD=$timer PELINOR_DRAIN_REPORT=$report taskset -c "$cpu" "$cli" search --fast >/dev/null 2>&1 & ;;
    *) LD_PRELOAD=$timer PELINOR_DRAIN_REPORT=$report taskset -c "$cpu" "$raw" "$kind" "$boards" 5 >/dev/null & ;;
  esac
  local pid=$!
  sleep 0.15                              # its request is out, no reply yet
  kill -STOP "$pid"
  sleep "$(awk -v d="$delay_ms" 'BEGIN { print d / 1000 + 0.35 }')"   # every reply is waiting
  kill -CONT "$pid"
  for _ in $(seq 60); do
    awk -v n="$boards" '$2 >= n { found = 1 } END { exit !found }' "$report" && break
    sleep 0.05
  done
  case $kind in intake | log) kill "$pid" 2>/dev/null || true ;; esac
  wait "$pid" 2>/dev/null || true
  awk -v n="$boards" '$2 >= n { print $3; found = 1; exit } END { if (!found) print "-" }' "$report"
  [ -z "${VERBOSE:-}" ] || cat "$report" >&2
}

median() { tr ' ' '\n' | grep -v -e '^-$' -e '^$' | sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ms() { awk -v ns="$1" 'BEGIN { if (ns == "-") print "-"; else printf "%.3f", ns / 1e6 }'; }

echo "$boards waiting replies, $rounds rounds; drain in ms"
printf '| round | pelinor-cli search --fast --json | pelinor-cli search --fast | recvfrom loop | recvmmsg loop |\n'
printf '|---:|---:|---:|---:|---:|\n'
all_intake="" all_log="" all_from="" all_mmsg=""
for round in $(seq "$rounds"); do
  i=$(measure intake "$round"); l=$(measure log "$round")
  f=$(measure recvfrom "$round"); m=$(measure recvmmsg "$round")
  all_intake+=" $i"; all_log+=" $l"; all_from+=" $f"; all_mmsg+=" $m"
  printf '| %d | %s | %s | %s | %s |\n' "$round" "$(ms "$i")" "$(ms "$l")" "$(ms "$f")" "$(ms "$m")"
done
mi=$(echo "$all_intake" | median); ml=$(echo "$all_log" | median)
mf=$(echo "$all_from" | median); mm=$(echo "$all_mmsg" | median)
printf '| median | %s | %s | %s | %s |\n' "$(ms "$mi")" "$(ms "$ml")" "$(ms "$mf")" "$(ms "$mm")"
awk -v i="$mi" -v l="$ml" -v f="$mf" -v m="$mm" -v n="$boards" 'BEGIN {
  if (i == "-" || l == "-" || f == "-" || m == "-") { print "some drains did not take every reply at once"; exit 1 }
  printf "intake (--json): %.2f us a reply; %.2fx the recvfrom loop, %.2fx the recvmmsg loop\n", i / n / 1000, i / f, i / m
  printf "with the log written: %.2f us a reply; %.2fx the recvfrom loop, %.2fx the recvmmsg loop\n", l / n / 1000, l / f, l / m
}'
