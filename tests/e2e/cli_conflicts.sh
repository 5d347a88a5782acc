#!/bin/sh
# Conflicts after a search: two boards with one IP address, and one MAC that
# answers from two senders with different settings, which configure refuses
# until --sender names one. Also --expect with --fast ending a search early.
. "$(dirname "$0")/e2e_lib.sh"

cat >"$WORK/pair.json" <<'JSON'
[{"mac": "02:00:00:00:0c:01", "ip": "198.18.0.9"},
 {"mac": "02:00:00:00:0c:02", "ip": "198.18.0.9"},
 {"mac": "02:00:00:00:0c:03", "ip": "198.18.0.12"}]
JSON
cat >"$WORK/twin.json" <<'JSON'
[{"mac": "02:00:00:00:0c:03", "ip": "198.18.0.13", "description": "twin"}]
JSON
# The pair answers from 127.0.0.2 to .4; the twin from the address the system picks.
start_board "$WORK/pair.log" --config "$WORK/pair.json" --loopback-senders
"$BOARD" --config "$WORK/twin.json" 2>"$WORK/twin.log" &
started "$!"
sleep 0.3

expect_status 0 "$CLI" search --fast --json >"$WORK/table.json" 2>"$WORK/table.err"
grep -q "IP address 198.18.0.9 is used by 2 boards: 02:00:00:00:0c:01, 02:00:00:00:0c:02" \
  "$WORK/table.err" || fail "duplicate IP not reported: $(cat "$WORK/table.err")"
grep -Eq "MAC 02:00:00:00:0c:03 answered from (127.0.0.4, 127.0.0.1|127.0.0.1, 127.0.0.4) with different settings" \
  "$WORK/table.err" || fail "MAC from two senders not reported: $(cat "$WORK/table.err")"
[ "$(count '"duplicate-ip"' "$WORK/table.json")" -eq 2 ] || fail "duplicate-ip flags: $(cat "$WORK/table.json")"
[ "$(count '"mac-from-several-senders"' "$WORK/table.json")" -eq 2 ] || fail "sender flags"

expect_status 1 "$CLI" configure --fast --mac 02:00:00:00:0c:03 --ip 198.18.0.14 \
  >/dev/null 2>"$WORK/refused.err"
grep -q "name the one meant with --sender" "$WORK/refused.err" || fail "not refused: $(cat "$WORK/refused.err")"
sleep 0.2
[ "$(count "ConfigureRequest" "$WORK/pair.log")" -eq 0 ] || fail "a refused configure sent something"

# --expect with --fast: ends as soon as three distinct MACs answered.
expect_status 0 "$CLI" search --fast --expect 3 >"$WORK/early.out" 2>"$WORK/early.err"
grep -q "stopped early: all 3 expected boards answered within" "$WORK/early.err" ||
  fail "no early stop: $(cat "$WORK/early.err")"
! grep -q "Search Complete" "$WORK/early.out" || fail "an early stop printed Search Complete"
echo "e2e conflicts: ok"
