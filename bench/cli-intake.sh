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
# reply is waiting in its socket, then let go: `pelinor-cli search --fast`,
# and raw_receiver with a bare recvfrom loop and with a bare recvmmsg loop.
# The preloaded drain timer (libpelinor_drain_timer.so) times each of them
# the same way: from the receive that first finds a datagram waiting to the
# receive that next finds none, i.e. taking in and (for pelinor-cli)
# decoding, logging and listing every reply. The receivers take turns, round
# after round; the table gives each round and the medians, and the ratios of
# the medians.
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
    cli) LD_PRELOAD=$timer PELINOR_DRAIN_REPORT=$report taskset -c "$cpu" "$cli" search --fast >/dev/null 2>&1 & ;;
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
  if [ "$kind" = cli ]; then kill "$pid" 2>/dev/null || true; fi
  wait "$pid" 2>/dev/null || true
  awk -v n="$boards" '$2 >= n { print $3; found = 1; exit } END { if (!found) print "-" }' "$report"
}

median() { tr ' ' '\n' | grep -v -e '^-$' -e '^$' | sort -n | awk '{ v[NR] = $1 } END { if (NR == 0) print "-"; else print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ms() { awk -v ns="$1" 'BEGIN { if (ns == "-") print "-"; else printf "%.3f", ns / 1e6 }'; }

echo "$boards waiting replies, $rounds rounds; drain in ms"
printf '| round | pelinor-cli search --fast | recvfrom loop | recvmmsg loop |\n|---:|---:|---:|---:|\n'
all_cli="" all_from="" all_mmsg=""
for round in $(seq "$rounds"); do
  c=$(measure cli "$round"); f=$(measure recvfrom "$round"); m=$(measure recvmmsg "$round")
  all_cli+=" $c"; all_from+=" $f"; all_mmsg+=" $m"
  printf '| %d | %s | %s | %s |\n' "$round" "$(ms "$c")" "$(ms "$f")" "$(ms "$m")"
done
mc=$(echo "$all_cli" | median); mf=$(echo "$all_from" | median); mm=$(echo "$all_mmsg" | median)
printf '| median | %s | %s | %s |\n' "$(ms "$mc")" "$(ms "$mf")" "$(ms "$mm")"
awk -v c="$mc" -v f="$mf" -v m="$mm" -v n="$boards" 'BEGIN {
  if (c == "-" || f == "-" || m == "-") { print "some drains did not take every reply at once"; exit 1 }
  printf "pelinor-cli: %.2f us a reply; %.2fx the recvfrom loop, %.2fx the recvmmsg loop\n", c / n / 1000, c / f, c / m
}'
