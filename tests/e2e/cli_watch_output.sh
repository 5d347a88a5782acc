#!/bin/sh
# pelinor-cli watch whose output fails: to a full disk it ends at once with
# status 1 and one message; into a pipe whose reader has gone, quietly
# with 141, as search does. It never runs on broadcasting for nobody.
. "$(dirname "$0")/e2e_lib.sh"

start_board "$WORK/board.log" --boards 3 --loopback-senders --quiet

set +e
timeout 20 "$CLI" watch --interval 1 >/dev/full 2>"$WORK/full.err"
status=$?
set -e
[ "$status" -eq 1 ] || fail "watch to /dev/full: status $status (124: still running after 20 s)"
[ "$(head -n 1 "$WORK/full.err")" = "pelinor-cli: could not write to stdout: No space left on device" ] ||
  fail "watch to /dev/full said: $(cat "$WORK/full.err")"
[ "$(count "could not write" "$WORK/full.err")" -eq 1 ] || fail "more than one message"

{
  set +e
  timeout 20 "$CLI" watch --interval 1 2>"$WORK/pipe.err"
  echo $? >"$WORK/pipe.status"
} | head -c 1 >/dev/null
status=$(cat "$WORK/pipe.status")
[ "$status" -eq 141 ] || fail "watch into a closed pipe: status $status (124: still running after 20 s)"
[ "$(count "could not write" "$WORK/pipe.err")" -eq 0 ] || fail "a closed pipe was reported"
echo "e2e watch output: ok"
