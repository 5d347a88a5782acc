#!/bin/bash
# Instructions of one whole `pelinor-cli search --fast` of BOARDS boards
# (default 1000), counted by valgrind's callgrind, with --json and with
# --csv: the whole process, and inclusively the writer of the table
# (TableJson, TableCsv) and the conflict checks (FindConflicts), also per
# board. In a private network namespace.
#
#   bench/cli-json-instructions.sh [BUILD_DIR]    (default: ./build; Release for figures)
#   BOARDS=4000 bench/cli-json-instructions.sh build-rel
#   CLI=other/bin/pelinor-cli bench/cli-json-instructions.sh   (another build's CLI, the same boards)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
cli=${CLI:-$build/bin/pelinor-cli}
board=$build/bin/pelinor-board
boards=${BOARDS:-1000}

if [ "${PELINOR_BENCH_INSIDE:-}" != "1" ]; then
  [ -x "$cli" ] && [ -x "$board" ] || { echo "build pelinor-cli and pelinor-board in $build first" >&2; exit 2; }
  command -v valgrind >/dev/null && command -v callgrind_annotate >/dev/null ||
    { echo "needs valgrind and callgrind_annotate" >&2; exit 2; }
  cli=$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")
  PELINOR_BENCH_INSIDE=1 BOARDS=$boards CLI=$cli exec "$root/tests/netns/run-isolated" bash "$0" "$build"
fi

work=$(mktemp -d)
"$board" --boards "$boards" --loopback-senders --quiet --ready-file "$work/board.ready" 2>/dev/null &
board_pid=$!
trap 'kill $board_pid 2>/dev/null || true; wait $board_pid 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do
  [ -e "$work/board.ready" ] && break
  sleep 0.05
done

# Inclusive instructions of the first function whose name starts with $2.
inclusive() {
  awk -v name="$2" '$0 ~ "pelinor::cli::" name "\\(" { gsub(",", "", $1); print $1; found = 1; exit }
    END { if (!found) print 0 }' "$1"
}

printf '| writer | listed | instructions, whole process (M) | in the writer (M) | the writer a board (k) | conflict checks a board (k) |\n'
printf '|---|---:|---:|---:|---:|---:|\n'
for writer in json csv; do
  out=$work/callgrind.$writer
  valgrind --tool=callgrind --callgrind-out-file="$out" "$cli" search --fast "--$writer" \
    >"$work/table.$writer" 2>"$work/valgrind.$writer" || true
  callgrind_annotate --inclusive=yes --threshold=100 "$out" >"$work/annotate.$writer" 2>/dev/null
  total=$(awk '/PROGRAM TOTALS/ { gsub(",", "", $1); print $1; exit }' "$work/annotate.$writer")
  function_name=TableJson
  [ "$writer" = csv ] && function_name=TableCsv
  writer_ir=$(inclusive "$work/annotate.$writer" "$function_name")
  conflicts_ir=$(inclusive "$work/annotate.$writer" FindConflicts)
  if [ "$writer" = json ]; then
    listed=$(grep -o '"mac"' "$work/table.$writer" | wc -l)
  else
    listed=$(($(wc -l <"$work/table.$writer") - 1))
  fi
  awk -v w="$writer" -v l="$listed" -v t="$total" -v j="$writer_ir" -v c="$conflicts_ir" -v n="$boards" \
    'BEGIN { printf "| --%s | %d | %.1f | %.1f | %.2f | %.2f |\n", w, l, t / 1e6, j / 1e6, j / n / 1e3, c / n / 1e3 }'
done
