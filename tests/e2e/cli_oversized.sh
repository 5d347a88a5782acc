#!/bin/sh
# Datagrams over 1,500 bytes are lost, and cost no more than reading them: a
# flood of them sent in front of a slow board's late answer hides neither
# its acknowledgement (configure, apply) nor its identity reply (search).
# Run as: sh cli_oversized.sh PELINOR_CLI PELINOR_BOARD RUN_ISOLATED JUNK_SENDER
. "$(dirname "$0")/e2e_lib.sh"
JUNK=$4
FLOOD=${PELINOR_E2E_FLOOD:-20000}

# start_junk KIND : a flood of FLOOD datagrams of 1,501 to 2,000 bytes
# answers every request of KIND.
start_junk() {
  rm -f "$WORK/junk.ready"
  "$JUNK" "$1" "$FLOOD" 1501 2000 "$WORK/junk.ready" 2>"$WORK/junk-$1.log" &
  started "$!"
  JUNK_PID=$!
  wait_for_board "$WORK/junk.ready"
}

start_board "$WORK/board.log" --boards 1 --loopback-senders --delay 400
start_junk configure

expect_output 0 "$WORK/configure.out" "$WORK/configure.err" \
  "$CLI" configure --fast --mac 02:00:00:00:00:01 --ip 198.18.0.61
grep -qF "Board at MAC addr: 02:00:00:00:00:01 reconfigured" "$WORK/configure.out" ||
  fail "configure missed the acknowledgement: $(cat "$WORK/configure.out" "$WORK/configure.err")"
grep -q "junk datagrams sent" "$WORK/junk-configure.log" || fail "no flood was sent"

printf 'mac,ip\n02:00:00:00:00:01,198.18.0.62\n' >"$WORK/plan.csv"
expect_output 0 "$WORK/apply.out" "$WORK/apply.err" "$CLI" apply --fast "$WORK/plan.csv"
grep -q "^02:00:00:00:00:01 .*configured" "$WORK/apply.out" ||
  fail "apply missed the acknowledgement: $(cat "$WORK/apply.out" "$WORK/apply.err")"
stop_board "$JUNK_PID"

start_junk identify
expect_output 0 "$WORK/search.out" "$WORK/search.err" "$CLI" search --fast
[ "$(count "Response from 127.0.0.2" "$WORK/search.out")" -eq 1 ] ||
  fail "search missed the board: $(cat "$WORK/search.out" "$WORK/search.err")"
echo "e2e oversized: ok"
