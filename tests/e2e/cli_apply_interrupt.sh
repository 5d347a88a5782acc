#!/bin/sh
# pelinor-cli apply interrupted after the first board answered: it sends
# nothing more, gives what is in flight one tick, prints its summary with
# every row (the rows it did not reach "not sent") and ends with 130 for
# SIGINT, 143 for SIGTERM. configure says whether its request left.
. "$(dirname "$0")/e2e_lib.sh"

# Each answer comes a second after its request, so the interrupt finds the
# second request in flight and the third not sent.
start_board "$WORK/board.log" --boards 3 --loopback-senders --delay 1000
printf 'mac,ip\n02:00:00:00:00:01,198.18.0.71\n02:00:00:00:00:02,198.18.0.72\n02:00:00:00:00:03,198.18.0.73\n' \
  >"$WORK/plan.csv"

# interrupt_after SIGNAL N TEXT CMD... : runs CMD (stdout in run.out, stderr
# in run.err), sends SIGNAL once the board log holds N more lines with TEXT;
# RUN_STATUS is its status. A background job of sh ignores SIGINT unless
# it is given back its default, as a terminal's Ctrl+C would find it.
board_logged() {
  [ "$(count "$text" "$WORK/board.log")" -ge "$((seen + more))" ]
}
interrupt_after() {
  signal=$1 more=$2 text=$3
  shift 3
  seen=$(count "$text" "$WORK/board.log")
  env --default-signal=INT "$@" >"$WORK/run.out" 2>"$WORK/run.err" &
  run=$!
  wait_until 20 board_logged || fail "the board never logged \"$text\": $(cat "$WORK/run.err")"
  kill "-$signal" "$run"
  set +e
  wait "$run"
  RUN_STATUS=$?
  set -e
}

requests_before=$(count "ConfigureRequest" "$WORK/board.log")
# The second request is in flight: the first board has answered and changed.
interrupt_after INT 2 "ConfigureRequest" "$CLI" apply "$WORK/plan.csv"
[ "$RUN_STATUS" -eq 130 ] || fail "apply after SIGINT: status $RUN_STATUS: $(cat "$WORK/run.err")"
grep -q "^02:00:00:00:00:01 .*configured" "$WORK/run.out" || fail "row 1: $(cat "$WORK/run.out")"
grep -q "^02:00:00:00:00:02 .*no answer: interrupted before its answer came" "$WORK/run.out" || fail "row 2: $(cat "$WORK/run.out")"
grep -q "^02:00:00:00:00:03 .*not sent: interrupted before its request was sent" "$WORK/run.out" ||
  fail "row 3: $(cat "$WORK/run.out")"
grep -qF "pelinor-cli: interrupted: 2 of 3 configure requests were sent" "$WORK/run.err" ||
  fail "apply said: $(cat "$WORK/run.err")"
sleep 1.2
[ "$(($(count "ConfigureRequest" "$WORK/board.log") - requests_before))" -eq 2 ] ||
  fail "more than two requests reached the boards"

# SIGTERM during the search: every row not sent, 143, JSON still whole.
interrupt_after TERM 1 "IdentifyRequest" "$CLI" apply --json "$WORK/plan.csv"
[ "$RUN_STATUS" -eq 143 ] || fail "apply after SIGTERM: status $RUN_STATUS: $(cat "$WORK/run.err")"
[ "$(grep -o '"result": "not sent"' "$WORK/run.out" | wc -l)" -eq 3 ] ||
  fail "the JSON summary after SIGTERM: $(cat "$WORK/run.out")"
grep -qF "pelinor-cli: interrupted during the search; none of the 3 rows was sent" "$WORK/run.err" ||
  fail "apply interrupted in its search said: $(cat "$WORK/run.err")"

# configure: its request left, no answer had come yet.
interrupt_after INT 1 "ConfigureRequest" "$CLI" configure --mac 02:00:00:00:00:03 --ip 198.18.0.74
[ "$RUN_STATUS" -eq 130 ] || fail "configure after SIGINT: status $RUN_STATUS: $(cat "$WORK/run.err")"
grep -qF "pelinor-cli: interrupted: the configure request to board 02:00:00:00:00:03 was sent; no answer had come" \
  "$WORK/run.err" || fail "configure said: $(cat "$WORK/run.err")"
# configure --verify: acknowledged, then interrupted in the second search.
interrupt_after INT 2 "IdentifyRequest" "$CLI" configure --mac 02:00:00:00:00:01 --ip 198.18.0.75 \
  --verify
[ "$RUN_STATUS" -eq 130 ] || fail "configure --verify after SIGINT: status $RUN_STATUS: $(cat "$WORK/run.err")"
grep -qF "pelinor-cli: interrupted: board 02:00:00:00:00:01 acknowledged the request; it was not verified" \
  "$WORK/run.err" || fail "configure --verify said: $(cat "$WORK/run.err")"
echo "e2e apply interrupt: ok"
