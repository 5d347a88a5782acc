#!/bin/sh
# pelinor-cli search against three stand-in boards: the exact log lines, the
# same boards as JSON, and the message of an empty network.
. "$(dirname "$0")/e2e_lib.sh"

expect_status 0 "$CLI" search >"$WORK/empty.out" 2>"$WORK/empty.err"
grep -q "no board answered the search sent to 255.255.255.255, UDP port 9999" "$WORK/empty.err" ||
  fail "no no-answer message: $(cat "$WORK/empty.err")"
# The likely causes, most likely first, then the way to look further. The
# firewall is among them whatever it was read to do, with the port the
# replies were to come to.
grep -q "likely causes, most likely first:" "$WORK/empty.err" ||
  fail "the no-answer message names no cause: $(cat "$WORK/empty.err")"
grep -q "^pelinor-cli: [0-9]\. the firewall: boards answer from UDP port 9999 to local port [0-9]" \
  "$WORK/empty.err" || fail "the no-answer message does not mention a firewall"
grep -q "^pelinor-cli: [0-9]\. nothing on the wire: " "$WORK/empty.err" ||
  fail "the no-answer message does not mention the wire"
tail -n 1 "$WORK/empty.err" | grep -q "pelinor-cli doctor" ||
  fail "the no-answer message does not point to doctor: $(cat "$WORK/empty.err")"
expect_status 1 "$CLI" search --expect 1 >/dev/null 2>&1

start_board "$WORK/board.log" --boards 3 --loopback-senders

expect_status 0 "$CLI" search >"$WORK/search.out" 2>"$WORK/search.err"
head -n 1 "$WORK/search.out" |
  grep -Eqx 'Using address 0\.0\.0\.0, port [0-9]+ to find remote boards\.' ||
  fail "first line: $(head -n 1 "$WORK/search.out")"
tail -n +2 "$WORK/search.out" >"$WORK/rest.out"
cat >"$WORK/rest.want" <<'WANT'
Response from 127.0.0.2: Stand-in board 1
    Mac addr: 02:00:00:00:00:01
    Mask = 255:255:255: 0
Response from 127.0.0.3: Stand-in board 2
    Mac addr: 02:00:00:00:00:02
    Mask = 255:255:255: 0
Response from 127.0.0.4: Stand-in board 3
    Mac addr: 02:00:00:00:00:03
    Mask = 255:255:255: 0
Search Complete
WANT
diff -u "$WORK/rest.want" "$WORK/rest.out" || fail "search log differs"
# The stand-in boards' 198.18.0.x addresses lie in none of this namespace's
# networks (it has only 127.0.0.0/8): one note naming them, nothing else.
[ "$(count "3 boards are in none of this host's networks (lo 127.0.0.0/8)" "$WORK/search.err")" -eq 1 ] ||
  fail "no note of the boards' networks: $(cat "$WORK/search.err")"
# They answer from loopback addresses: the note says what they are.
grep -q "reconfigured (stand-in boards on this host answer from loopback addresses; expected when trying Pelinor without hardware)$" \
  "$WORK/search.err" || fail "the note does not say they are stand-ins: $(cat "$WORK/search.err")"
! grep -v "are in none of this host's networks" "$WORK/search.err" ||
  fail "unexpected messages: $(cat "$WORK/search.err")"

expect_status 0 "$CLI" search --json --expect 3 >"$WORK/search.json"
for n in 1 2 3; do
  [ "$(count "\"mac\": \"02:00:00:00:00:0$n\"" "$WORK/search.json")" -eq 1 ] ||
    fail "board $n not once in the JSON"
  [ "$(count "\"sender\": \"127.0.0.$((n + 1))\"" "$WORK/search.json")" -eq 1 ] ||
    fail "sender of board $n not in the JSON"
done
[ "$(count '"mac":' "$WORK/search.json")" -eq 3 ] || fail "JSON does not hold three boards"
echo "e2e search: ok"
