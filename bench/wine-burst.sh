#!/bin/sh
# The Windows pelinor-cli under Wine against a burst of stand-in boards: the
# Linux pelinor-board plays BOARDS boards (default 10,000) answering one
# search at once, and `pelinor-cli.exe search --fast` (no --expect) lists
# them, RUNS times (default 10) in one private network namespace with a
# wineserver of its own. Prints, run by run, the boards listed, the loss the
# run reported, and the CPU the CLI and the wineserver used for it (user and
# system); then how many runs listed every board.
#
#   bench/wine-burst.sh [WINDOWS-BUILD [LINUX-BUILD]]   (build-windows, build)
#   CLI=/other/pelinor-cli.exe bench/wine-burst.sh       another build's CLI
#   PELINOR_RECEIVE_BUFFER=BYTES bench/wine-burst.sh     the buffer the CLI asks for
#   VERBOSE=1 bench/wine-burst.sh                        the first run's --verbose lines
#
# Exit status: 0 when every run listed every board, 1 otherwise, 125 when
# the namespace cannot be made.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${PELINOR_BENCH_INSIDE:-}" != "1" ]; then
  windows=$(cd "${1:-$root/build-windows}" && pwd)
  linux=$(cd "${2:-$root/build}" && pwd)
  cli=${CLI:-$windows/bin/pelinor-cli.exe}
  board=$linux/bin/pelinor-board
  rusage=$linux/bin/bench_rusage
  [ -f "$cli" ] && [ -x "$board" ] && [ -x "$rusage" ] ||
    { echo "wine-burst: build $cli, $board and $rusage first" >&2; exit 2; }
  export PELINOR_WINE_TEMPLATE=${PELINOR_WINE_TEMPLATE:-$windows/wine-prefix}
  "$root/tests/wine/ensure-prefix"
  PELINOR_BENCH_INSIDE=1 CLI=$cli BOARD=$board RUSAGE=$rusage BOARDS=${BOARDS:-10000} RUNS=${RUNS:-10} \
    exec "$root/tests/netns/run-isolated" sh "$0"
fi

work=$(mktemp -d)
board_pid=""
cleanup() {
  [ -z "$board_pid" ] || { kill "$board_pid" 2>/dev/null; wait "$board_pid" 2>/dev/null; } || true
  rm -rf "$work"
}
trap cleanup EXIT

"$BOARD" --boards "$BOARDS" --loopback-senders --quiet --ready-file "$work/ready" \
  2>"$work/board.log" &
board_pid=$!
tries=0
until [ -e "$work/ready" ]; do
  tries=$((tries + 1))
  [ "$tries" -lt 200 ] && kill -0 "$board_pid" 2>/dev/null ||
    { echo "wine-burst: pelinor-board did not start: $(cat "$work/board.log")" >&2; exit 1; }
  sleep 0.05
done
wine "$CLI" --version >/dev/null 2>&1  # Wine's own start-up, outside the runs
server=$(pgrep "^wineserver" | head -n 1)
# The server's user and system time so far, in clock ticks.
server_ticks() { awk '{ print $14 + $15 }' "/proc/$server/stat"; }
hz=$(getconf CLK_TCK)

echo "pelinor-cli.exe search --fast, $BOARDS boards at once, $RUNS runs${PELINOR_RECEIVE_BUFFER:+, PELINOR_RECEIVE_BUFFER=$PELINOR_RECEIVE_BUFFER}"
whole=0
run=1
while [ "$run" -le "$RUNS" ]; do
  verbose=""
  [ "${VERBOSE:-}" = "1" ] && [ "$run" -eq 1 ] && verbose=--verbose
  before=$(server_ticks)
  "$RUSAGE" "$work/time" wine "$CLI" search --fast --json $verbose >"$work/out" 2>"$work/err" || true
  after=$(server_ticks)
  listed=$(grep -o '"mac"' "$work/out" | wc -l)
  lost=$(sed -n 's/^pelinor-cli: \([0-9]*\) datagrams were lost.*/\1/p' "$work/err" | head -n 1)
  read -r user sys _ <"$work/time"
  echo "run $run: $listed listed, ${lost:-0} reported lost;" \
    "CPU $(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f", u + s }') s," \
    "wineserver $(awk -v t=$((after - before)) -v hz="$hz" 'BEGIN { printf "%.2f", t / hz }') s"
  [ -z "$verbose" ] || grep -v '^pelinor-cli: received ' "$work/err" | head -n 20
  [ "$listed" -eq "$BOARDS" ] && whole=$((whole + 1))
  run=$((run + 1))
done
echo "every board listed in $whole runs out of $RUNS"
[ "$whole" -eq "$RUNS" ]
