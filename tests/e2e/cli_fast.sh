#!/bin/sh
# 500 stand-in boards answer at once: with --fast every one is listed above
# "Search Complete", and the JSON table holds all 500. The run time is
# printed, not judged (bench/cli-search-scaling.sh measures it).
. "$(dirname "$0")/e2e_lib.sh"

start_board "$WORK/board.log" --boards 500 --loopback-senders --quiet

expect_status 0 "$CLI" search --fast >"$WORK/fast.out"
sed '/^Search Complete$/q' "$WORK/fast.out" >"$WORK/before-complete.out"
listed=$(count "Response from" "$WORK/before-complete.out")
[ "$listed" -eq 500 ] || fail "$listed of 500 boards listed before Search Complete"

start=$(date +%s.%N)
expect_status 0 "$CLI" search --fast --json --expect 500 >"$WORK/fast.json"
end=$(date +%s.%N)
[ "$(count '"mac":' "$WORK/fast.json")" -eq 500 ] || fail "the JSON does not hold 500 boards"
echo "e2e fast: ok, 500 boards as JSON in $(awk "BEGIN { print $end - $start }") s"
