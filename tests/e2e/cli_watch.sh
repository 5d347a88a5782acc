#!/bin/sh
# pelinor-cli watch: a board plugged in appears, a configure from another
# shell shows as a change, the board's process stopping makes it go, and
# Ctrl+C (SIGINT) ends the watch with status 0 after a whole line.
. "$(dirname "$0")/e2e_lib.sh"

"$CLI" watch --interval 1 --missed 2 >"$WORK/watch.out" 2>"$WORK/watch.err" &
WATCH=$!
started "$WATCH"

# wait_line TEXT : until the watch has written a line holding TEXT (at most 10 s).
wait_line() {
  wait_until 10 grep -qF -- "$1" "$WORK/watch.out" ||
    fail "no line with \"$1\": $(cat "$WORK/watch.out" "$WORK/watch.err")"
}

sleep 0.5
start_board "$WORK/board.log" --boards 1 --loopback-senders
wait_line "appeared 02:00:00:00:00:01 from 127.0.0.2: ip 198.18.0.1, mask 255.255.255.0"
expect_status 0 "$CLI" configure --fast --mac 02:00:00:00:00:01 --ip 198.18.0.61 >/dev/null 2>&1
wait_line "changed 02:00:00:00:00:01: ip 198.18.0.1 -> 198.18.0.61"
stop_board "$BOARD_PID"
wait_line "gone 02:00:00:00:00:01: no answer to 2 searches in a row"

kill -INT "$WATCH"
set +e
wait "$WATCH"
status=$?
set -e
[ "$status" -eq 0 ] || fail "watch ended with status $status after SIGINT"
[ "$(tail -c 1 "$WORK/watch.out" | od -An -c | tr -d ' ')" = '\n' ] || fail "the last line is cut"
[ "$(wc -l <"$WORK/watch.out")" -eq 3 ] || fail "expected three events: $(cat "$WORK/watch.out")"
grep -Eq '^20[0-9]{2}-[0-9]{2}-[0-9]{2}T[0-9:.]{12}Z appeared ' "$WORK/watch.out" ||
  fail "no time stamp: $(cat "$WORK/watch.out")"
echo "e2e watch: ok"
