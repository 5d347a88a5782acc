#!/bin/sh
# A thousand boards answer one search at once: none of the replies may be
# lost before the program's ticks take them, one per tick. Runs in a private
# network namespace; prints how many boards the search listed, how long it
# took, and the loss count pelinor-cli reported.
#
#   bench/burst-1000.sh [SEARCH OPTION...]      e.g. bench/burst-1000.sh --fast
#   BUILD=build-x BOARDS=4000 bench/burst-1000.sh
#   STOCK_BUFFER=1 BOARDS=4000 bench/burst-1000.sh --fast
#       the receive buffer an unprivileged process gets on a stock kernel
#       (asks for 212992 bytes without forcing it), even when run as root
#   STOCK_BUFFER=1 INDUCE_LOSS=1 BOARDS=4000 bench/burst-1000.sh --fast
#       pelinor-cli is stopped (SIGSTOP) while the burst arrives, so the
#       system must drop what its buffer cannot hold; the count must be reported
#
# Exit status: 0 when every board was listed (with INDUCE_LOSS: when the
# reported loss count accounts for every board not listed), 1 otherwise, 125
# when the namespace cannot be made.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD:-build}
case $build in /*) ;; *) build=$root/$build ;; esac
boards=${BOARDS:-1000}
induce=${INDUCE_LOSS:-0}
[ "${STOCK_BUFFER:-0}" = "1" ] && export PELINOR_RECEIVE_BUFFER=212992

if [ "${PELINOR_BURST_INSIDE:-}" != "1" ]; then
  for tool in pelinor-board pelinor-cli; do
    [ -x "$build/bin/$tool" ] || { echo "burst: $build/bin/$tool is missing; build first" >&2; exit 1; }
  done
  PELINOR_BURST_INSIDE=1 BUILD=$build BOARDS=$boards INDUCE_LOSS=$induce exec "$root/tests/netns/run-isolated" "$0" "$@"
fi

work=$(mktemp -d)
board_pid=""
cleanup() {
  [ -n "$board_pid" ] && kill "$board_pid" 2>/dev/null && wait "$board_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

delay=0
[ "$induce" = "1" ] && delay=1000
"$build/bin/pelinor-board" --boards "$boards" --loopback-senders --quiet --delay "$delay" \
  2>"$work/board.log" &
board_pid=$!
# Ready once port 9999 is bound.
tries=0
until ss -Hlun 'sport = :9999' | grep -q .; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$board_pid" 2>/dev/null; then
    echo "burst: pelinor-board did not start:" >&2
    cat "$work/board.log" >&2
    exit 1
  fi
  sleep 0.05
done

echo "burst: $boards stand-in boards; pelinor-cli search --json $*"
start=$(date +%s.%N)
status=0
"$build/bin/pelinor-cli" search --json --verbose "$@" >"$work/table.json" 2>"$work/cli.log" &
cli_pid=$!
if [ "$induce" = "1" ]; then
  # The replies leave one second after the request; the program sleeps through them.
  sleep 0.3 && kill -STOP "$cli_pid" && sleep 1.7 && kill -CONT "$cli_pid"
fi
wait "$cli_pid" || status=$?
end=$(date +%s.%N)

listed=$(grep -o '"mac"' "$work/table.json" | wc -l)
senders=$(grep -o '"sender": *"[^"]*"' "$work/table.json" | sort -u | wc -l)
buffer=$(grep -o 'receive buffer [0-9]* bytes' "$work/cli.log" | head -n 1 || true)
seconds=$(echo "$start $end" | awk '{printf "%.1f", $2 - $1}')
lost=$(sed -n 's/^pelinor-cli: \([0-9]*\) datagrams were lost.*/\1/p' "$work/cli.log")
echo "burst: listed $listed of $boards boards ($senders distinct senders) in $seconds s;" \
  "pelinor-cli exit $status; ${buffer:-receive buffer not reported}; lost ${lost:-0} (reported)"
grep -E '^pelinor-cli: ([0-9]+ datagrams (were )?lost|raise|use --fast)' "$work/cli.log" | sed 's/^/burst: | /' || true
if [ "$induce" = "1" ]; then
  [ "$status" -eq 0 ] && [ "${lost:-0}" -gt 0 ] && [ $((listed + lost)) -eq "$boards" ]
else
  [ "$status" -eq 0 ] && [ "$listed" -eq "$boards" ]
fi
