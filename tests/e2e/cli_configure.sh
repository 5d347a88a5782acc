#!/bin/sh
# pelinor-cli configure against stand-in boards: acknowledged settings, a new
# MAC, a refused MAC, a bad octet that sends nothing, and --verify.
. "$(dirname "$0")/e2e_lib.sh"

start_board "$WORK/board.log" --boards 3 --loopback-senders

# New address and mask: the ack lines on stdout, and a later search shows them.
expect_status 0 "$CLI" configure --fast --mac 02:00:00:00:00:02 --ip 198.18.0.77 \
  --mask 255.255.0.0 >"$WORK/ack.out" 2>"$WORK/ack.err"
printf '%s\n' "Board at MAC addr: 02:00:00:00:00:02 reconfigured" \
  "MAC is unchanged addr: 02:00:00:00:00:02" >"$WORK/ack.want"
diff -u "$WORK/ack.want" "$WORK/ack.out" || fail "ack lines differ"
grep -q "Search Complete" "$WORK/ack.err" || fail "the search log is not on stderr"
"$CLI" search --fast --json >"$WORK/after.json"
grep -A 4 '"mac": "02:00:00:00:00:02"' "$WORK/after.json" >"$WORK/board2.json"
grep -q '"ip": "198.18.0.77"' "$WORK/board2.json" || fail "new address not shown: $(cat "$WORK/board2.json")"
grep -q '"mask": "255.255.0.0"' "$WORK/board2.json" || fail "new mask not shown"

# No such board: exit 1 and no configure request.
expect_status 1 "$CLI" configure --fast --mac 02:00:00:00:00:0A --ip 198.18.0.88 \
  >"$WORK/missing.out" 2>"$WORK/missing.err"
grep -q "no board with MAC 02:00:00:00:00:0a answered" "$WORK/missing.err" ||
  fail "missing board not reported: $(cat "$WORK/missing.err")"

# --verify sees the values taken.
expect_status 0 "$CLI" configure --fast --mac 02:00:00:00:00:01 --ip 198.18.0.88 \
  --mask 255.255.255.128 --verify >"$WORK/verify.out" 2>"$WORK/verify.err"
grep -q "Verified: board 02:00:00:00:00:01 shows IP address 198.18.0.88, net mask 255.255.255.128" \
  "$WORK/verify.out" || fail "no verify line: $(cat "$WORK/verify.out" "$WORK/verify.err")"

# A new MAC (given in capitals): the MAC-changed lines name it.
expect_status 0 "$CLI" configure --fast --mac 02:00:00:00:00:03 --new-mac 02:00:00:00:00:3C \
  >"$WORK/newmac.out" 2>/dev/null
printf '%s\n' "Board at MAC addr: 02:00:00:00:00:3c reconfigured" \
  "new MAC is 02:00:00:00:00:3c reconfigured" \
  "   (Board will reset with new parameters)" >"$WORK/newmac.want"
diff -u "$WORK/newmac.want" "$WORK/newmac.out" || fail "new-MAC lines differ"

# A multicast MAC, sent anyway, is refused by the board: BadMacReply lines and exit 1.
expect_status 1 "$CLI" configure --fast --force --mac 02:00:00:00:00:01 --new-mac 01:00:5e:00:00:01 \
  >"$WORK/bad.out" 2>"$WORK/bad.err"
printf '%s\n' "Bad MAC addr for Board at MAC addr: 02:00:00:00:00:01 reconfigured" " " \
  >"$WORK/bad.want"
diff -u "$WORK/bad.want" "$WORK/bad.out" || fail "bad-MAC lines differ"

# A bad octet: exit 2 and the boards receive nothing at all.
before=$(count "in  " "$WORK/board.log")
expect_status 2 "$CLI" configure --mac 02:00:00:00:00:01 --ip 198.18.0.300 2>"$WORK/octet.err"
grep -q 'octet 4 "300": Please enter an integer between 0 and 255.' "$WORK/octet.err" ||
  fail "octet message: $(cat "$WORK/octet.err")"
sleep 0.3
[ "$(count "in  " "$WORK/board.log")" -eq "$before" ] || fail "a bad octet still sent something"
[ "$(count "ConfigureRequest" "$WORK/board.log")" -eq 4 ] ||
  fail "expected four configure requests: $(grep ConfigureRequest "$WORK/board.log")"

# A board that acknowledges but keeps its old address fails --verify.
stop_board "$BOARD_PID"
start_board "$WORK/keep.log" --boards 1 --loopback-senders --keep-settings
expect_status 1 "$CLI" configure --fast --mac 02:00:00:00:00:01 --ip 198.18.0.99 --verify \
  >"$WORK/keep.out" 2>"$WORK/keep.err"
grep -q "IP address is 198.18.0.1, expected 198.18.0.99" "$WORK/keep.err" ||
  fail "verify differences: $(cat "$WORK/keep.err")"
echo "e2e configure: ok"
