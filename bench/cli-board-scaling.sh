#!/bin/bash
# What one `pelinor-cli search --fast` costs per board, up to a full /16 of
# boards answering one request at once: the CPU the whole process used (user
# and system, as wait4 reports them to bench_rusage) divided by the boards, its peak resident
# memory, how many boards it listed and how many it reported lost. The same
# search with --json and with --csv, so the ratio of the two writers shows.
#
#   bench/cli-board-scaling.sh [BUILD_DIR]     (default: ./build; Release for figures)
#   SIZES="1000 20000 65536" RUNS=3 bench/cli-board-scaling.sh build-rel
#   CLI=other/bin/pelinor-cli bench/cli-board-scaling.sh   (another build's CLI, the same boards)
#   EXPECT=1 bench/cli-board-scaling.sh    (each search told --expect N, sizing its buffer for N)
#
# One pelinor-board plays at most 10,000 boards, so N boards are played by
# ceil(N / 10000) programs side by side (--first-board), all bound to port
# 9999 in one private network namespace, each answering from loopback
# addresses of its own. Medians of RUNS runs (default 3) for each size and
# writer; CPU_LIST pins the CLI (default: not pinned).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
cli=${CLI:-$build/bin/pelinor-cli}
board=$build/bin/pelinor-board
rusage=$build/bin/bench_rusage
sizes=${SIZES:-"1000 4000 10000 20000 40000 65536"}
runs=${RUNS:-3}
per_program=10000

if [ "${PELINOR_BENCH_INSIDE:-}" != "1" ]; then
  [ -x "$cli" ] && [ -x "$board" ] && [ -x "$rusage" ] ||
    { echo "build pelinor-cli, pelinor-board and bench_rusage in $build first" >&2; exit 2; }
  cli=$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")
  PELINOR_BENCH_INSIDE=1 SIZES=$sizes RUNS=$runs CLI=$cli EXPECT=${EXPECT:-} exec "$root/tests/netns/run-isolated" bash "$0" "$build"
fi

work=$(mktemp -d)
board_pids=()
stop_boards() {
  for pid in "${board_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${board_pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  board_pids=()
}
trap 'stop_boards; rm -rf "$work"' EXIT

# Sets programs to how many were started.
start_boards() {
  local n=$1 first=1 program=0
  while [ "$first" -le "$n" ]; do
    local count=$((n - first + 1))
    [ "$count" -gt "$per_program" ] && count=$per_program
    "$board" --boards "$count" --first-board "$first" --loopback-senders --quiet \
      --ready-file "$work/board$program.ready" >/dev/null 2>"$work/board$program.log" &
    board_pids+=($!)
    first=$((first + count))
    program=$((program + 1))
  done
  for ((p = 0; p < program; p++)); do
    for _ in $(seq 200); do
      [ -e "$work/board$p.ready" ] && break
      sleep 0.05
    done
    [ -e "$work/board$p.ready" ] || { echo "pelinor-board $p did not start" >&2; cat "$work/board$p.log" >&2; exit 1; }
  done
  rm -f "$work"/board*.ready
  programs=$program
}

# One search of n boards; prints: cpuSeconds peakKilobytes listed lost
measure() {
  local writer=$1 n=$2
  local expect=()
  [ -n "${EXPECT:-}" ] && expect=(--expect "$n")
  ${CPU_LIST:+taskset -c "$CPU_LIST"} "$rusage" "$work/time" "$cli" search --fast "${expect[@]}" "--$writer" \
    >"$work/out" 2>"$work/err" || true
  local listed lost
  if [ "$writer" = json ]; then
    listed=$(grep -o '"mac"' "$work/out" | wc -l)
  else
    listed=$(($(wc -l <"$work/out") - 1))
  fi
  lost=$(sed -n 's/^pelinor-cli: \([0-9]*\) datagrams were lost.*/\1/p' "$work/err" | head -n 1)
  read -r user sys peak <"$work/time"
  echo "$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.4f", u + s }') $peak $listed ${lost:-0}"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "pelinor-cli search --fast${EXPECT:+ --expect N}, $runs runs a size and writer; medians"
printf '| boards | programs | writer | listed | lost (reported) | CPU (s) | CPU a board (us) | peak memory (MB) | --json / --csv CPU |\n'
printf '|---:|---:|---|---:|---:|---:|---:|---:|---:|\n'
for n in $sizes; do
  start_boards "$n"
  declare -A cpu_of=()
  for writer in csv json; do
    : >"$work/runs"
    for _ in $(seq "$runs"); do measure "$writer" "$n" >>"$work/runs"; done
    cpu=$(cut -d' ' -f1 "$work/runs" | median)
    peak=$(cut -d' ' -f2 "$work/runs" | median)
    listed=$(cut -d' ' -f3 "$work/runs" | median)
    lost=$(cut -d' ' -f4 "$work/runs" | median)
    cpu_of[$writer]=$cpu
    ratio="-"
    [ "$writer" = json ] && ratio=$(awk -v j="$cpu" -v c="${cpu_of[csv]}" 'BEGIN { if (c > 0) printf "%.2f", j / c; else print "-" }')
    printf '| %d | %d | --%s | %s | %s | %.4f | %.2f | %.1f | %s |\n' "$n" "$programs" "$writer" "$listed" "$lost" \
      "$cpu" "$(awk -v c="$cpu" -v n="$n" 'BEGIN { print c / n * 1e6 }')" \
      "$(awk -v k="$peak" 'BEGIN { print k / 1024 }')" "$ratio"
  done
  unset cpu_of
  stop_boards
done
