#!/bin/sh
# pelinor-cli watch without --fast against 30 boards that answer every
# search: a round cut short by its interval still takes every reply that
# is waiting, so each board appears once and none is ever said to be gone.
. "$(dirname "$0")/e2e_lib.sh"

start_board "$WORK/board.log" --boards 30 --loopback-senders --quiet
"$CLI" watch --interval 1 >"$WORK/watch.out" 2>"$WORK/watch.err" &
WATCH=$!
started "$WATCH"
sleep 6
kill -INT "$WATCH"
set +e
wait "$WATCH"
status=$?
set -e
[ "$status" -eq 0 ] || fail "watch ended with status $status: $(cat "$WORK/watch.err")"
appeared=$(count " appeared " "$WORK/watch.out")
gone=$(count " gone " "$WORK/watch.out")
[ "$appeared" -eq 30 ] && [ "$gone" -eq 0 ] ||
  fail "$appeared boards appeared and $gone went, expected 30 and none: $(head -n 5 "$WORK/watch.out")"
echo "e2e watch rounds: ok"
