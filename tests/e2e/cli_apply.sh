#!/bin/sh
# pelinor-cli apply against stand-in boards: a plan with a bad row is refused
# before anything is sent, --dry-run sends no configure request, the fixed
# plan is applied and verified, and applying it again changes nothing.
. "$(dirname "$0")/e2e_lib.sh"

start_board "$WORK/board.log" --boards 3 --loopback-senders

# The plan is an edited export of a search.
expect_status 0 "$CLI" search --fast --csv >"$WORK/export.csv" 2>/dev/null
sed -e 's/^\(02:00:00:00:00:01,[^,]*,[^,]*\),198\.18\.0\.1,255\.255\.255\.0,/\1,198.18.0.41,255.255.0.0,/' \
  -e 's/^\(02:00:00:00:00:03,[^,]*,[^,]*\),198\.18\.0\.3,/\1,198.18.0.43,/' \
  "$WORK/export.csv" >"$WORK/plan.csv"
sed 's/198\.18\.0\.43,/198.18.0.430,/' "$WORK/plan.csv" >"$WORK/bad.csv"

before=$(count "in  " "$WORK/board.log")
expect_status 2 "$CLI" apply "$WORK/bad.csv" >"$WORK/bad.out" 2>"$WORK/bad.err"
grep -qF "$WORK/bad.csv: line 4: column ip \"198.18.0.430\": octet 4 \"430\": Please enter an integer between 0 and 255.; nothing was sent" \
  "$WORK/bad.err" || fail "bad row message: $(cat "$WORK/bad.err")"
sleep 0.3
[ "$(count "in  " "$WORK/board.log")" -eq "$before" ] || fail "a refused plan still sent something"

expect_status 0 "$CLI" apply "$WORK/plan.csv" --fast --dry-run >"$WORK/dry.out" 2>"$WORK/dry.err"
grep -q "^02:00:00:00:00:01  ip 198.18.0.41 mask 255.255.0.0 gateway 198.18.0.254 *would send" \
  "$WORK/dry.out" || fail "dry run summary: $(cat "$WORK/dry.out")"
grep -q "^  request 01 02 00 00 00 00 01 01 29 00 12 c6 00 00 ff ff fe 00 12 c6 02 00 00 00 00 01 00$" \
  "$WORK/dry.out" || fail "dry run bytes: $(cat "$WORK/dry.out")"
grep -q "^02:00:00:00:00:02 .*unchanged" "$WORK/dry.out" || fail "board 2 is not unchanged"
sleep 0.3
[ "$(count "ConfigureRequest" "$WORK/board.log")" -eq 0 ] || fail "--dry-run sent a configure request"

expect_status 0 "$CLI" apply "$WORK/plan.csv" --fast --verify --json >"$WORK/apply.json" 2>"$WORK/apply.err"
[ "$(count '"result": "configured"' "$WORK/apply.json")" -eq 2 ] || fail "apply: $(cat "$WORK/apply.json" "$WORK/apply.err")"
[ "$(count '"detail": "verified"' "$WORK/apply.json")" -eq 2 ] || fail "not verified: $(cat "$WORK/apply.json")"
[ "$(count "ConfigureRequest" "$WORK/board.log")" -eq 2 ] || fail "expected two configure requests"
expect_status 0 "$CLI" search --fast --json >"$WORK/after.json" 2>/dev/null
grep -q '"ip": "198.18.0.43"' "$WORK/after.json" || fail "board 3 did not take its address"

# Again: every board already has its settings, so nothing more is sent.
expect_status 0 "$CLI" apply "$WORK/plan.csv" --fast >"$WORK/again.out" 2>/dev/null
[ "$(count "unchanged" "$WORK/again.out")" -eq 3 ] || fail "second apply: $(cat "$WORK/again.out")"
[ "$(count "ConfigureRequest" "$WORK/board.log")" -eq 2 ] || fail "the second apply sent something"
echo "e2e apply: ok"
