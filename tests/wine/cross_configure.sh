#!/bin/sh
# pelinor-cli.exe configure against the Linux pelinor-board, on boards
# fresh for each run: acknowledgements, a new MAC, a refused MAC, a board
# that is not there and a bad octet, byte for byte those of the Linux build.
. "$(dirname "$0")/cross_lib.sh"

configure_with() {
  cli=$1
  start_board linux "$WORK/$cli.board.log" --boards 3 --loopback-senders
  run "$cli.ack" "${cli}_cli" configure --fast --mac 02:00:00:00:00:02 --ip 198.18.0.77 \
    --mask 255.255.0.0
  run "$cli.newmac" "${cli}_cli" configure --fast --mac 02:00:00:00:00:03 \
    --new-mac 02:00:00:00:00:3C
  run "$cli.badmac" "${cli}_cli" configure --fast --mac 02:00:00:00:00:01 \
    --new-mac 01:00:5e:00:00:01
  run "$cli.missing" "${cli}_cli" configure --fast --mac 02:00:00:00:00:0A --ip 198.18.0.88
  run "$cli.octet" "${cli}_cli" configure --mac 02:00:00:00:00:01 --ip 198.18.0.300
  run "$cli.after" "${cli}_cli" search --json --fast --expect 3
  stop_board
}
apart configure_with
for name in ack newmac badmac missing octet after; do same "linux.$name" "windows.$name"; done
[ "$(cat "$WORK/windows.ack.status")" -eq 0 ] || fail "configure did not succeed"
[ "$(cat "$WORK/windows.octet.status")" -eq 2 ] || fail "a bad octet is not a usage error"
grep -q "198.18.0.77" "$WORK/windows.after.out" || fail "the new address is not shown"
echo "cross configure: ok"
