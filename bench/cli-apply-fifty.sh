#!/bin/bash
# Fifty boards configured and verified from one plan, against the same done
# board by board. In a private namespace, pelinor-board plays the boards
# (all on 198.18.0.x); the plan moves every one to 198.18.1.x.
#
#   bench/cli-apply-fifty.sh [BUILD_DIR]     (default: ./build; BOARDS=50)
#
# One `configure --verify` is timed and multiplied by the number of boards
# for the board-by-board figure (running it fifty times takes minutes).
# Needs perl with Time::HiRes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
cli=$build/bin/pelinor-cli
board=$build/bin/pelinor-board
boards=${BOARDS:-50}

if [ "${PELINOR_BENCH_INSIDE:-}" != "1" ]; then
  [ -x "$cli" ] && [ -x "$board" ] || { echo "build pelinor-cli and pelinor-board in $build first" >&2; exit 2; }
  perl -MTime::HiRes -e 1 || { echo "needs perl with Time::HiRes" >&2; exit 2; }
  PELINOR_BENCH_INSIDE=1 exec "$root/tests/netns/run-isolated" bash "$0" "$build"
fi

work=$(mktemp -d)
board_pid=""
trap 'kill $board_pid 2>/dev/null || true; rm -rf "$work"' EXIT

fresh_boards() {
  if [ -n "$board_pid" ]; then
    kill "$board_pid"
    wait "$board_pid" 2>/dev/null || true
  fi
  "$board" --boards "$boards" --loopback-senders --quiet 2>/dev/null &
  board_pid=$!
  for _ in $(seq 100); do
    [ -n "$(ss -Hlun 'sport = :9999')" ] && return 0
    sleep 0.05
  done
  echo "pelinor-board did not open port 9999" >&2
  exit 1
}

now() { perl -MTime::HiRes=time -e 'printf "%.3f", time'; }

# seconds CMD... : runs CMD (output kept in $work/last.*), prints its wall time.
seconds() {
  local start end
  start=$(now)
  "$@" >"$work/last.out" 2>"$work/last.err" || { echo "failed: $*" >&2; cat "$work/last.err" >&2; exit 1; }
  end=$(now)
  awk "BEGIN { printf \"%.2f\", $end - $start }"
}

fresh_boards
"$cli" search --fast --csv >"$work/export.csv" 2>/dev/null
sed 's/,198\.18\.0\./,198.18.1./' "$work/export.csv" >"$work/plan.csv"
[ "$(grep -c ',198\.18\.1\.' "$work/plan.csv")" -eq "$boards" ] || { echo "plan not made" >&2; exit 1; }

search=$(seconds "$cli" search)
fresh_boards
fast=$(seconds "$cli" apply "$work/plan.csv" --fast --verify)
configured=$(grep -c 'configured: verified' "$work/last.out" || true)
fresh_boards
plain=$(seconds "$cli" apply "$work/plan.csv" --verify)
plain_configured=$(grep -c 'configured: verified' "$work/last.out" || true)
fresh_boards
one=$(seconds "$cli" configure --mac 02:00:00:00:00:01 --ip 198.18.1.1 --verify)

printf '| run | boards configured and verified | wall time (s) | in searches of %s s |\n' "$search"
printf '|---|---:|---:|---:|\n'
printf '| `apply PLAN --fast --verify` | %d | %s | %s |\n' "$configured" "$fast" "$(awk "BEGIN { printf \"%.2f\", $fast / $search }")"
printf '| `apply PLAN --verify` | %d | %s | %s |\n' "$plain_configured" "$plain" "$(awk "BEGIN { printf \"%.2f\", $plain / $search }")"
printf '| %d x `configure --verify` (one timed: %s s) | %d | %s | %s |\n' "$boards" "$one" "$boards" \
  "$(awk "BEGIN { printf \"%.1f\", $one * $boards }")" "$(awk "BEGIN { printf \"%.1f\", $one * $boards / $search }")"
