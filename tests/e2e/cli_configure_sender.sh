#!/bin/sh
# pelinor-cli configure --sender X takes the board's answer only from X: a
# BadMacReply for the board forged by another host is said and not taken,
# and the board's own late acknowledgement is.
# Run as: sh cli_configure_sender.sh PELINOR_CLI PELINOR_BOARD RUN_ISOLATED JUNK_SENDER
. "$(dirname "$0")/e2e_lib.sh"
JUNK=$4

# The board answers a second after each request; the forger 5.4 s after the
# search began, so its reply comes while configure waits and before the board's.
start_board "$WORK/board.log" --boards 1 --loopback-senders --delay 1000
"$JUNK" forge-bad-mac 5400 1 "$WORK/junk.ready" 2>"$WORK/junk.log" &
started "$!"
wait_for_board "$WORK/junk.ready"

expect_output 0 "$WORK/out" "$WORK/err" \
  "$CLI" configure --mac 02:00:00:00:00:01 --sender 127.0.0.2 --ip 198.18.0.81
grep -q "forged a BadMacReply" "$WORK/junk.log" || fail "nothing was forged"
grep -qF "pelinor-cli: an answer for board 02:00:00:00:00:01 came from 127.0.0.1, not from 127.0.0.2 (--sender); it is not taken" \
  "$WORK/err" || fail "the forged answer was not told: $(cat "$WORK/err")"
grep -qF "Board at MAC addr: 02:00:00:00:00:01 reconfigured" "$WORK/out" ||
  fail "the board's answer was not taken: $(cat "$WORK/out")"
echo "e2e configure sender: ok"
