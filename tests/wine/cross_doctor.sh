#!/bin/sh
# pelinor-cli.exe doctor under Wine, against the Linux boards: it lists the
# interfaces Wine shows, searches, and says what it cannot read there: the
# route of 255.255.255.255 (Wine's GetBestRoute sees only Linux's main
# table, where the private namespace has no such route) and the firewall
# (Wine has none; its interface answers "not implemented"). --port binds the
# port the boards then see.
. "$(dirname "$0")/cross_lib.sh"

one_line() {
  tr -d '\r' <"$1" | tr '\n' ' ' | tr -s ' '
}

run empty windows_cli doctor
[ "$(cat "$WORK/empty.status")" -eq 1 ] || fail "doctor without boards: status $(cat "$WORK/empty.status")"
grep -q "^  lo  up  loopback  127.0.0.1/8" "$WORK/empty.out" ||
  fail "no loopback interface: $(cat "$WORK/empty.out")"
one_line "$WORK/empty.out" | grep -q "Which interface a broadcast to 255.255.255.255 leaves by is not known: GetBestRoute: " ||
  fail "the route: $(cat "$WORK/empty.out")"
grep -q "^  program: .*pelinor-cli.exe$" "$WORK/empty.out" || fail "no program path: $(cat "$WORK/empty.out")"
grep -q "^  not read: the firewall names no current profile: " "$WORK/empty.out" ||
  fail "the profile: $(cat "$WORK/empty.out")"
one_line "$WORK/empty.out" | grep -q "what cannot be shown: this runs under Wine" ||
  fail "no word of Wine: $(cat "$WORK/empty.out")"
one_line "$WORK/empty.out" | grep -q "Verdict: no board answered any of the 2 searches (255.255.255.255, lo)" ||
  fail "the verdict: $(cat "$WORK/empty.out")"
# The rule to add names this program, on a line of its own, whole.
grep -q '^      netsh advfirewall firewall add rule name="Pelinor command line" dir=in action=allow program=".*pelinor-cli.exe" protocol=UDP profile=any enable=yes' \
  "$WORK/empty.out" || fail "no firewall rule: $(cat "$WORK/empty.out")"

start_board linux "$WORK/board.log" --boards 3 --loopback-senders
run boards windows_cli doctor --port 19999
[ "$(cat "$WORK/boards.status")" -eq 0 ] || fail "doctor with boards: $(cat "$WORK/boards.out" "$WORK/boards.err")"
grep -q "^in  127.0.0.1:19999 IdentifyRequest " "$WORK/board.log" ||
  fail "the searches did not come from port 19999: $(cat "$WORK/board.log")"
grep -q "^  255.255.255.255 (plain): 3 boards, 3 answers, the first after " "$WORK/boards.out" ||
  fail "the plain search: $(cat "$WORK/boards.out")"
one_line "$WORK/boards.out" | grep -q "Verdict: 3 boards answered the plain search: pelinor-cli search finds them without options" ||
  fail "the verdict: $(cat "$WORK/boards.out")"
run json windows_cli doctor --json
grep -q '"system": "windows"' "$WORK/json.out" || fail "--json: $(cat "$WORK/json.out")"
grep -q '"answered": true' "$WORK/json.out" || fail "--json: $(cat "$WORK/json.out")"
echo "cross doctor: ok"
