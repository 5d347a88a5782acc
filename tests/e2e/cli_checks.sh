#!/bin/sh
# pelinor-cli checks what it is about to send against the search it just
# made, and its messages finish the thought. Each case runs against three
# fresh stand-in boards (02:00:00:00:00:0N at 198.18.0.N, from 127.0.0.N+1),
# with one-second searches.
. "$(dirname "$0")/e2e_lib.sh"

# case STATUS SENT PATTERN ARG... : runs pelinor-cli ARG... --seconds 1 where
# that applies; wants exit STATUS, SENT configure requests at the boards
# (yes or no), and PATTERN (fixed text) in its stderr or stdout ("" for none).
case_number=0
case_() {
  want=$1 sent=$2 pattern=$3
  shift 3
  case_number=$((case_number + 1))
  log=$WORK/case-$case_number.board
  start_board "$log" --boards 3 --loopback-senders
  set +e
  "$CLI" "$@" >"$WORK/case.out" 2>"$WORK/case.err"
  got=$?
  set -e
  sleep 0.2
  stop_board "$BOARD_PID"
  what="case $case_number (pelinor-cli $*)"
  [ "$got" -eq "$want" ] || fail "$what: exit $got, expected $want: $(cat "$WORK/case.err")"
  requests=$(count "ConfigureRequest" "$log")
  if [ "$sent" = yes ]; then
    [ "$requests" -gt 0 ] || fail "$what: nothing was sent"
  else
    [ "$requests" -eq 0 ] || fail "$what: a configure request was sent"
  fi
  if [ -n "$pattern" ]; then
    cat "$WORK/case.err" "$WORK/case.out" | grep -qF -- "$pattern" ||
      fail "$what: no \"$pattern\" in: $(cat "$WORK/case.err" "$WORK/case.out")"
  fi
}

M1=02:00:00:00:00:01 M2=02:00:00:00:00:02 M3=02:00:00:00:00:03
FORCE="--force sends it anyway"

# Checks before sending: refused with exit 1 and nothing sent; --force sends.
case_ 1 no "IP address 198.18.0.3 is held by board $M3 (answered from 127.0.0.4)" \
  configure --seconds 1 --mac $M2 --ip 198.18.0.3
case_ 1 no "$FORCE" configure --seconds 1 --mac $M2 --ip 198.18.0.3
case_ 0 yes "reconfigured" configure --seconds 1 --mac $M2 --ip 198.18.0.3 --force
case_ 1 no "net mask 255.0.255.0 is not contiguous" configure --seconds 1 --mac $M2 --mask 255.0.255.0
case_ 0 yes "reconfigured" configure --seconds 1 --mac $M2 --mask 255.0.255.0 --force
case_ 1 no "new MAC 01:00:5e:00:00:01 is not a unicast address" \
  configure --seconds 1 --mac $M2 --new-mac 01:00:5e:00:00:01
case_ 1 yes "refused the request (bad MAC address 01:00:5e:00:00:01)" \
  configure --seconds 1 --mac $M2 --new-mac 01:00:5e:00:00:01 --force
case_ 0 no "unchanged; nothing was sent" configure --seconds 1 --mac $M1
case_ 0 no "unchanged; nothing was sent" configure --seconds 1 --mac $M1 --ip 198.18.0.1 --mask 255.255.255.0
# An address is free again when the plan moves its holder away.
printf 'mac,ip\n%s,198.18.0.3\n' $M2 >"$WORK/taken.csv"
printf 'mac,ip\n%s,198.18.0.3\n%s,198.18.0.9\n' $M2 $M3 >"$WORK/moved.csv"
printf 'mac,mask\n%s,255.0.255.0\n' $M2 >"$WORK/mask.csv"
case_ 1 no "held by board $M3" apply --seconds 1 "$WORK/taken.csv"
case_ 0 yes "configured" apply --seconds 1 "$WORK/taken.csv" --force
case_ 0 yes "configured" apply --seconds 1 --fast "$WORK/moved.csv"
case_ 1 no "is not contiguous" apply --seconds 1 "$WORK/mask.csv"

# Messages that finish the thought.
case_ 2 no 'unknown command "serch"; did you mean "search"?' serch
case_ 2 no 'a command is required: search, configure, apply, watch'
case_ 2 no 'unknown option --verison; did you mean --version?' --verison
case_ 2 no 'did you mean --table?' search --tabel
case_ 2 no 'did you mean --ip?' configure --mac $M1 --ipp 198.18.0.7
case_ 1 no "the boards that answered: $M1, $M2, $M3" configure --seconds 1 --mac 02:00:00:00:00:99 --ip 198.18.0.9
case_ 2 no "$WORK/none.csv: cannot be read: No such file or directory" apply "$WORK/none.csv"
mkdir "$WORK/folder.csv"
# The system's reason for a folder: "Is a directory" on Linux, "Permission denied" on Windows.
case_ 2 no "$WORK/folder.csv: cannot be read: " apply "$WORK/folder.csv"
printf 'mac;ip\n%s;198.18.0.9\n' $M1 >"$WORK/semicolon.csv"
printf 'mac\tip\n%s\t198.18.0.9\n' $M1 >"$WORK/tab.csv"
case_ 2 no 'looks separated by ";"' apply "$WORK/semicolon.csv"
case_ 2 no 'looks separated by tabs' apply "$WORK/tab.csv"
case_ 0 no "3 boards are in none of this host's networks (lo 127.0.0.0/8): $M1, $M2, $M3;" search --seconds 1
case_ 0 no "(stand-in boards on this host answer from loopback addresses; expected when trying Pelinor without hardware)" \
  search --seconds 1
case_ 0 no "dry run: the configure request was not sent" configure --seconds 1 --mac $M2 --ip 198.18.0.50 --dry-run
case_ 1 no "IP address 198.18.0.3 is held by board $M3" configure --seconds 1 --mac $M2 --ip 198.18.0.3 --dry-run
case_ 2 no '--port "70000": expected a UDP port from 1 to 65535' search --port 70000
case_ 2 no "the boards' own port" configure --mac $M1 --port 9999

# One line per warning, not per board; --quiet keeps only errors.
start_board "$WORK/quiet.board" --boards 3 --loopback-senders
expect_status 0 "$CLI" search --seconds 1 >/dev/null 2>"$WORK/loud.err"
[ "$(count "none of this host's networks" "$WORK/loud.err")" -eq 1 ] || fail "one warning line: $(cat "$WORK/loud.err")"
expect_status 0 "$CLI" search --seconds 1 --quiet >"$WORK/quiet.out" 2>"$WORK/quiet.err"
[ ! -s "$WORK/quiet.err" ] || fail "search --quiet wrote: $(cat "$WORK/quiet.err")"
grep -q "^Search Complete" "$WORK/quiet.out" || fail "search --quiet lost its log"
expect_status 0 "$CLI" configure --seconds 1 --quiet --mac $M3 --ip 198.18.0.33 >/dev/null 2>"$WORK/quiet.err"
[ ! -s "$WORK/quiet.err" ] || fail "configure --quiet wrote: $(cat "$WORK/quiet.err")"
expect_status 1 "$CLI" configure --seconds 1 --quiet --mac 02:00:00:00:00:99 >/dev/null 2>"$WORK/quiet.err"
grep -q "no board with MAC 02:00:00:00:00:99" "$WORK/quiet.err" || fail "--quiet dropped an error"

# More than ten boards answered: the first ten, and how many more.
stop_board "$BOARD_PID"
start_board "$WORK/many.board" --boards 13 --loopback-senders
expect_status 1 "$CLI" configure --seconds 1 --mac 02:00:00:00:00:99 >/dev/null 2>"$WORK/many.err"
grep -qF "02:00:00:00:00:0a (and 3 more)" "$WORK/many.err" || fail "13 boards: $(cat "$WORK/many.err")"
stop_board "$BOARD_PID"

# --table: one aligned line per board, the board's text made safe.
cat >"$WORK/table.json" <<'JSON'
[
  {"mac": "02:00:00:00:00:01", "description": "Bench \u001b]0;owned\u0007 left", "ip": "198.18.0.10"},
  {"mac": "02:00:00:00:00:02", "description": "Bench right", "ip": "dhcp"},
  {"mac": "02:00:00:00:00:03", "ip": "198.18.0.10"}
]
JSON
start_board "$WORK/table.board" --config "$WORK/table.json" --loopback-senders
expect_status 0 "$CLI" search --seconds 1 --table >"$WORK/table.out" 2>/dev/null
[ "$(wc -l <"$WORK/table.out")" -eq 4 ] || fail "--table lines: $(cat "$WORK/table.out")"
head -n 1 "$WORK/table.out" | grep -q "^MAC  *IP  *MASK  *GATEWAY  *SENDER  *TEXT  *CONFLICTS$" ||
  fail "--table header: $(head -n 1 "$WORK/table.out")"
grep -qF 'Bench \x1b]0;owned\x07 left' "$WORK/table.out" || fail "--table text not made safe: $(cat "$WORK/table.out")"
grep -q "^02:00:00:00:00:02  *DHCP " "$WORK/table.out" || fail "--table DHCP: $(cat "$WORK/table.out")"
grep -q "^02:00:00:00:00:03 .*duplicate-ip" "$WORK/table.out" || fail "--table conflicts: $(cat "$WORK/table.out")"
# Aligned: the IP column starts at the same place on every line.
starts=$(awk '{ print index($0, $2) }' "$WORK/table.out" | sort -u | wc -l)
[ "$starts" -eq 1 ] || fail "--table not aligned: $(cat "$WORK/table.out")"
expect_status 2 "$CLI" search --table --json >/dev/null 2>&1
stop_board "$BOARD_PID"

# --seconds: a board that answers after 1.5 s is missed by a one-second
# search and listed above "Search Complete" by a three-second one.
start_board "$WORK/slow.board" --boards 1 --delay 1500
expect_status 0 "$CLI" search --seconds 1 >"$WORK/short.out" 2>/dev/null
! grep -q "Mac addr" "$WORK/short.out" || fail "--seconds 1 waited for the late board"
expect_status 0 "$CLI" search --seconds 3 >"$WORK/long.out" 2>/dev/null
sed '/Search Complete/q' "$WORK/long.out" | grep -q "Mac addr: 02:00:00:00:00:01" ||
  fail "--seconds 3 missed the late board: $(cat "$WORK/long.out")"
expect_status 0 "$CLI" configure --seconds 3 --mac 02:00:00:00:00:01 --ip 198.18.0.7 >/dev/null 2>&1
# watch: each round's search lasts --seconds too. The late board's reply
# comes after a one-second round and waits for the next (at 3 s); a
# two-second round takes it.
set +e
timeout -s INT 2.4 "$CLI" watch --seconds 1 --interval 3 >"$WORK/watch1.out" 2>/dev/null
timeout -s INT 2.4 "$CLI" watch --seconds 2 --interval 3 >"$WORK/watch2.out" 2>/dev/null
set -e
! grep -q "appeared" "$WORK/watch1.out" || fail "watch --seconds 1 waited for the late board"
grep -q "appeared 02:00:00:00:00:01" "$WORK/watch2.out" || fail "watch --seconds 2: $(cat "$WORK/watch2.out")"
stop_board "$BOARD_PID"
for bad in 0 -1 1.5 x 3601; do
  expect_status 2 "$CLI" search --seconds "$bad" >/dev/null 2>&1
done
expect_status 2 "$CLI" watch --seconds 0 >/dev/null 2>&1
echo "e2e checks: ok"
