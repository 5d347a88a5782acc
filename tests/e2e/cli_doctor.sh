#!/bin/sh
# When nothing answers: doctor on a host with nothing, with stand-in boards,
# with boards behind a second interface and with one in a network of its
# own; --port; configure --dry-run against what configure then sends.
#
# This namespace gets two Ethernet-like links (veth pairs, as this kernel
# has no dummy devices): pel0 (198.18.1.1/24) to a namespace of its own and
# pel2 (198.18.2.1/24) to another. The broadcast route of 255.255.255.255
# stays on loopback (run-isolated), so a plain search reaches neither.
. "$(dirname "$0")/e2e_lib.sh"

# one_line FILE : the file's lines as one, blanks squeezed, so that a
# sentence wrapped at 80 columns reads whole.
one_line() {
  tr '\n' ' ' <"$1" | tr -s ' '
}

# --- No board at all: the search's message, doctor's verdict and exit 1.
expect_output 1 "$WORK/none.out" "$WORK/none.err" "$CLI" doctor
one_line "$WORK/none.out" | grep -q "Verdict: no board answered any of the 2 searches (255.255.255.255, lo) nothing on the wire: check the cable" ||
  fail "no verdict of nothing: $(cat "$WORK/none.out")"
grep -q "^  lo  up  loopback  127.0.0.1/8$" "$WORK/none.out" || fail "no interface: $(cat "$WORK/none.out")"
grep -q "^  255.255.255.255 (plain): no answer$" "$WORK/none.out" || fail "no plain search: $(cat "$WORK/none.out")"
expect_output 1 "$WORK/none.json" "$WORK/none.err" "$CLI" doctor --json
grep -q '"answered": false' "$WORK/none.json" || fail "--json: $(cat "$WORK/none.json")"

# --- --port: the boards see the requests come from it; one in use is refused
# with the system's reason, before anything is sent.
start_board "$WORK/port.log" --boards 3 --loopback-senders
expect_status 0 "$CLI" search --seconds 1 --port 19999 >/dev/null 2>&1
grep -q "^in  127.0.0.1:19999 IdentifyRequest " "$WORK/port.log" ||
  fail "the search did not come from port 19999: $(cat "$WORK/port.log")"
expect_status 0 "$CLI" configure --seconds 1 --port 19998 --mac 02:00:00:00:00:03 \
  --ip 198.18.0.33 >/dev/null 2>&1
grep -q "^in  127.0.0.1:19998 ConfigureRequest 27 bytes mac 02:00:00:00:00:03 " "$WORK/port.log" ||
  fail "the configure request did not come from port 19998: $(cat "$WORK/port.log")"
# A watch holds port 19997 for the search that follows.
"$CLI" watch --port 19997 --seconds 1 --interval 60 >/dev/null 2>&1 &
holder=$!
started "$holder"
wait_until 5 grep -q "^in  127.0.0.1:19997 " "$WORK/port.log" || fail "the watch did not start"
before=$(count "in  " "$WORK/port.log")
expect_output 1 "$WORK/inuse.out" "$WORK/inuse.err" "$CLI" search --port 19997
[ "$(cat "$WORK/inuse.err")" = "pelinor-cli: could not open UDP port 19997: bind: Address already in use; nothing was sent" ] ||
  fail "port in use: $(cat "$WORK/inuse.err")"
[ ! -s "$WORK/inuse.out" ] || fail "port in use, still a log: $(cat "$WORK/inuse.out")"
[ "$(count "in  " "$WORK/port.log")" -eq "$before" ] || fail "port in use, still sent"
stop_process "$holder"

# --- Stand-in boards: doctor finds them with the plain search and says what they are.
expect_output 0 "$WORK/stand.out" "$WORK/stand.err" "$CLI" doctor --port 19996
grep -q "^  255.255.255.255 (plain): 3 boards, 3 answers, the first after " "$WORK/stand.out" ||
  fail "stand-ins: $(cat "$WORK/stand.out")"
grep -q "^Searches, one after another, 1 s each, the answers to local port 19996:$" "$WORK/stand.out" ||
  fail "stand-ins: the port: $(cat "$WORK/stand.out")"
one_line "$WORK/stand.out" | grep -q "stand-in boards on this host, outside on purpose" ||
  fail "stand-ins outside: $(cat "$WORK/stand.out")"
one_line "$WORK/stand.out" | grep -q "Verdict: 3 boards answered the plain search: pelinor-cli search finds them without options they all answered from loopback addresses" ||
  fail "stand-ins verdict: $(cat "$WORK/stand.out")"
! grep -q "pelinor-cli configure" "$WORK/stand.out" || fail "a command for stand-in boards"

# --- configure --dry-run: nothing sent, and the request shown is the one
# configure then sends, field by field as the boards log it.
before=$(count "ConfigureRequest" "$WORK/port.log")
expect_output 0 "$WORK/dry.out" "$WORK/dry.err" "$CLI" configure --seconds 1 --dry-run \
  --mac 02:00:00:00:00:02 --ip 198.18.0.52 --mask 255.255.0.0 --gateway 198.18.0.9 --reset
grep -q "dry run: the configure request was not sent" "$WORK/dry.err" || fail "dry run: $(cat "$WORK/dry.err")"
sleep 0.2
[ "$(count "ConfigureRequest" "$WORK/port.log")" -eq "$before" ] || fail "--dry-run sent the request"
sed -n 2p "$WORK/dry.out" | grep -Eqx '01( [0-9a-f]{2}){26}' || fail "no 27 bytes: $(cat "$WORK/dry.out")"
field() { sed -n "s/^  $1 *//p" "$WORK/dry.out"; }
logged="mac $(field MAC) new-mac $(field 'new MAC') ip $(field IP) mask $(field mask) gateway $(field gateway) reset $(field reset)"
[ "$logged" = "mac 02:00:00:00:00:02 new-mac 02:00:00:00:00:02 ip 198.18.0.52 mask 255.255.0.0 gateway 198.18.0.9 reset 1" ] ||
  fail "dry run fields: $logged: $(cat "$WORK/dry.out")"
expect_status 0 "$CLI" configure --seconds 1 --mac 02:00:00:00:00:02 --ip 198.18.0.52 \
  --mask 255.255.0.0 --gateway 198.18.0.9 --reset >/dev/null 2>&1
grep -qF "ConfigureRequest 27 bytes $logged" "$WORK/port.log" ||
  fail "configure sent other than --dry-run showed ($logged): $(grep ConfigureRequest "$WORK/port.log")"
stop_board "$BOARD_PID"

# --- Two more interfaces, each to a namespace of its own.
make_far_namespace
NEAR_NET=$FAR NEAR_HOLDER=$FAR_HOLDER
make_far_namespace
link_to "$NEAR_HOLDER" pel0 pel1 198.18.1.1/24 198.18.1.2/24
link_to "$FAR_HOLDER" pel2 pel3 198.18.2.1/24 198.18.2.2/24

# --- Boards behind pel2: the plain search misses them, doctor names the
# interface and the option, which then finds them.
cat >"$WORK/hidden.json" <<'JSON'
[{"mac": "02:00:00:00:0d:01", "ip": "198.18.2.11"},
 {"mac": "02:00:00:00:0d:02", "ip": "198.18.2.12"}]
JSON
nsenter --net="$FAR" "$BOARD" --config "$WORK/hidden.json" --on-network \
  --ready-file "$WORK/hidden.ready" 2>"$WORK/hidden.log" &
hidden=$!
started "$hidden"
wait_for_board "$WORK/hidden.ready"
expect_output 0 "$WORK/plain.out" "$WORK/plain.err" "$CLI" search --seconds 1
! grep -q "Mac addr" "$WORK/plain.out" || fail "the plain search reached pel2's boards"
grep -q "try --interface pel0, or --all-interfaces for all of them" "$WORK/plain.err" ||
  fail "the no-answer message names no interface to try: $(cat "$WORK/plain.err")"
expect_output 0 "$WORK/hidden.out" "$WORK/hidden.err" "$CLI" doctor
grep -q "^  pel2 (198.18.2.255): 2 boards, 2 answers, the first after " "$WORK/hidden.out" ||
  fail "doctor's pel2 search: $(cat "$WORK/hidden.out")"
grep -q "^  02:00:00:00:0d:01 (from 198.18.2.2) answered on pel2: give --interface pel2$" \
  "$WORK/hidden.out" || fail "doctor does not name the board's option: $(cat "$WORK/hidden.out")"
one_line "$WORK/hidden.out" | grep -q "Verdict: 2 boards answered on pel2, which the plain search does not use: give --interface pel2 $" ||
  fail "doctor's verdict: $(cat "$WORK/hidden.out")"
grep -q "^  pel0  up  virtual (veth)  198.18.1.1/24$" "$WORK/hidden.out" ||
  fail "doctor's interfaces: $(cat "$WORK/hidden.out")"
expect_output 0 "$WORK/found.out" "$WORK/found.err" "$CLI" search --seconds 1 --interface pel2 --expect 2
stop_process "$hidden"

# --- A board in a network of its own behind pel0: the printed configure,
# run as printed, brings it into pel0's network, where a search then finds
# it; the printed host address brings this host into the board's.
cat >"$WORK/foreign.json" <<'JSON'
[{"mac": "02:00:00:00:0c:01", "ip": "198.19.200.7", "gateway": "198.19.200.1"}]
JSON
nsenter --net="$NEAR_NET" "$BOARD" --config "$WORK/foreign.json" --on-network \
  --ready-file "$WORK/foreign.ready" 2>"$WORK/foreign.log" &
started "$!"
wait_for_board "$WORK/foreign.ready"
expect_output 0 "$WORK/foreign-doctor.json" "$WORK/foreign.err" "$CLI" doctor --json
grep -q '"configure_command": "pelinor-cli configure --mac 02:00:00:00:0c:01 --ip 198.18.1.3 ' \
  "$WORK/foreign-doctor.json" || fail "--json: $(cat "$WORK/foreign-doctor.json")"
expect_output 0 "$WORK/foreign.out" "$WORK/foreign.err" "$CLI" doctor
configure=$(sed -n 's/^      pelinor-cli configure /configure /p' "$WORK/foreign.out")
[ "$configure" = "configure --mac 02:00:00:00:0c:01 --ip 198.18.1.3 --mask 255.255.255.0 --interface pel0" ] ||
  fail "the configure printed: $configure: $(cat "$WORK/foreign.out")"
host=$(sed -n 's/^      \(ip addr add .*\)$/\1/p' "$WORK/foreign.out")
[ "$host" = "ip addr add 198.19.200.2/24 dev pel0" ] || fail "the host command printed: $host"
one_line "$WORK/foreign.out" | grep -q "(held by no board that answered; no other device was asked)" ||
  fail "doctor does not say what it asked: $(cat "$WORK/foreign.out")"
one_line "$WORK/foreign.out" | grep -q "1 board outside this host's networks: the configure above brings it in" ||
  fail "doctor's verdict: $(cat "$WORK/foreign.out")"

# The host's way: with the address added the board is in one of its networks.
# shellcheck disable=SC2086
$host
expect_output 0 "$WORK/joined.csv" "$WORK/joined.err" "$CLI" search --seconds 1 --interface pel0 --csv
# No conflict: the last column (before the CSV's \r) is empty.
CR=$(printf '\r')
grep -q "^02:00:00:00:0c:01,198.18.1.2,.*,198.19.200.7,.*,$CR\$" "$WORK/joined.csv" ||
  fail "with the host address the board is still outside: $(cat "$WORK/joined.csv")"
ip addr del 198.19.200.2/24 dev pel0

# The board's way, the command as printed.
# shellcheck disable=SC2086
expect_output 0 "$WORK/moved.out" "$WORK/moved.err" "$CLI" $configure --seconds 1
grep -q "Board at MAC addr: 02:00:00:00:0c:01 reconfigured" "$WORK/moved.out" ||
  fail "the printed configure did not take: $(cat "$WORK/moved.out" "$WORK/moved.err")"
expect_output 0 "$WORK/inside.csv" "$WORK/inside.err" "$CLI" search --seconds 1 --interface pel0 --csv
grep -q "^02:00:00:00:0c:01,198.18.1.2,.*,198.18.1.3,255.255.255.0,.*,$CR\$" "$WORK/inside.csv" ||
  fail "the board is not inside pel0's network: $(cat "$WORK/inside.csv")"
! grep -q "none of this host's networks" "$WORK/inside.err" || fail "still outside: $(cat "$WORK/inside.err")"

echo "e2e doctor: ok"
