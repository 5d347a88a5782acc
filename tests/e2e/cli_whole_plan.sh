#!/bin/sh
# pelinor-cli apply decides a plan as a whole: a row is not sent when what
# it asks for is free only because of another row that is refused, no two
# boards are given one address or one MAC, an answer goes to the row whose
# request it answers, and a contradictory row is refused before anything
# is sent. Each row of the table runs against fresh boards; the search
# after it must show no two boards on one address or one MAC.
# Run as: sh cli_whole_plan.sh PELINOR_CLI PELINOR_BOARD RUN_ISOLATED FAKE_BOARD
. "$(dirname "$0")/e2e_lib.sh"
FAKE=$4

# Four stand-in boards: 02:00:00:00:00:0N at 198.18.0.N (from 127.0.0.N+1),
# the fourth on DHCP.
cat >"$WORK/boards.json" <<'JSON'
[{"mac": "02:00:00:00:00:01", "ip": "198.18.0.1"}, {"mac": "02:00:00:00:00:02", "ip": "198.18.0.2"},
 {"mac": "02:00:00:00:00:03", "ip": "198.18.0.3"}, {"mac": "02:00:00:00:00:04", "ip": "dhcp"}]
JSON

# The table, one case a line: name | fake boards ("" for none; see
# fake_board.cpp) | exit status | plan, its rows separated by blanks | the
# command | what it must say, "@" between the expectations: "Mxx TEXT" for
# the summary line of that board, "err TEXT" for stderr. Mxx stands for
# 02:00:00:00:00:xx, PLAN for the plan's file.
cat >"$WORK/table" <<'TABLE'
holder refused||1|mac,ip,mask M01,198.18.0.2, M02,198.18.0.50,255.0.255.0|apply PLAN --fast|M01 refused: IP address 198.18.0.2 is held by board M02 (answered from 127.0.0.3); its own row (line 3), which would move it, is refused@M02 refused: net mask 255.0.255.0 is not contiguous
holder refused in a chain||1|mac,ip M01,198.18.0.2 M02,198.18.0.3|apply PLAN|M01 refused: IP address 198.18.0.2 is held by board M02 (answered from 127.0.0.3); its own row (line 3), which would move it, is refused@M02 refused: IP address 198.18.0.3 is held by board M03 (answered from 127.0.0.4)
answer to its own row|silent:02:00:00:00:00:09:198.18.0.9 old-mac:02:00:00:00:00:0a:198.18.0.10|1|mac,new_mac M09,M0a M0a,M0b|apply PLAN --fast --wait 1|M09 no answer@M0a configured
new MAC another board has||1|mac,new_mac M01,M03|apply PLAN|M01 refused: new MAC M03 is held by board M03 (answered from 127.0.0.4); nothing was sent
new MAC of configure another board has||1||configure --mac M01 --new-mac M03|err new MAC M03 is held by board M03 (answered from 127.0.0.4); nothing was sent (--force sends it anyway)
new MACs in a chain||0|mac,new_mac M01,M02 M02,M0b|apply PLAN --fast --verify|M01 configured: verified@M02 configured: verified
one new MAC for two rows||2|mac,new_mac M01,M0c M02,M0c|apply PLAN|err line 3: new_mac M0c is already asked for on line 2; two boards would share it; nothing was sent
DHCP row given an address||2|mac,ip,mask,dhcp M04,198.18.0.9,255.255.255.0,true|apply PLAN|err line 2: column dhcp true and column ip "198.18.0.9" contradict each other
TABLE

# no_two_alike : one search; no MAC twice, no address (not DHCP) twice.
no_two_alike() {
  expect_output 0 "$WORK/after.csv" "$WORK/after.err" "$CLI" search --seconds 1 --fast --csv
  tail -n +2 "$WORK/after.csv" | tr -d '\r' | awk -F, -v what="$1" '
    { if (mac[$1]++) bad = bad " MAC " $1; if ($7 == "false" && ip[$4]++) bad = bad " IP " $4 }
    END { if (bad != "") { print what ": two boards share" bad; exit 1 } }' ||
    fail "$(cat "$WORK/after.csv")"
}

expand() { sed 's/M\([0-9a-f][0-9a-f]\)/02:00:00:00:00:\1/g'; }

while IFS='|' read -r name fakes status plan command expected; do
  start_board "$WORK/board.log" --config "$WORK/boards.json" --loopback-senders
  board=$BOARD_PID
  fake=""
  if [ -n "$fakes" ]; then
    rm -f "$WORK/fake.ready"
    # shellcheck disable=SC2086 # one argument per fake board
    "$FAKE" "$WORK/fake.ready" $fakes 2>"$WORK/fake.log" </dev/null &
    fake=$!
    started "$fake"
    wait_for_board "$WORK/fake.ready"
  fi
  echo "$plan" | expand | tr ' ' '\n' >"$WORK/plan.csv"
  # shellcheck disable=SC2046 # the command's words
  set -- $(echo "$command" | expand | sed "s#PLAN#$WORK/plan.csv#")
  set +e
  "$CLI" "$@" --seconds 1 >"$WORK/case.out" 2>"$WORK/case.err" </dev/null
  got=$?
  set -e
  [ "$got" -eq "$status" ] || fail "$name: exit $got, expected $status: $(cat "$WORK/case.out" "$WORK/case.err")"
  echo "$expected" | expand | tr '@' '\n' >"$WORK/expected"
  while read -r where text; do
    if [ "$where" = err ]; then
      grep -qF -- "$text" "$WORK/case.err" || fail "$name: no \"$text\" in: $(cat "$WORK/case.err")"
    else
      grep "^$where " "$WORK/case.out" | grep -qF -- "$text" ||
        fail "$name: $where is not \"$text\": $(cat "$WORK/case.out")"
    fi
  done <"$WORK/expected"
  if [ "$status" -eq 2 ]; then
    [ "$(count ConfigureRequest "$WORK/board.log")" -eq 0 ] || fail "$name: a refused plan was sent"
  fi
  no_two_alike "$name"
  [ -z "$fake" ] || stop_board "$fake"
  stop_board "$board"
done <"$WORK/table"
echo "e2e whole plan: ok"
