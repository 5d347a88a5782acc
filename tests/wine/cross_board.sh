#!/bin/sh
# The Linux pelinor-cli against pelinor-board.exe: what it sees is byte for
# byte what it sees of the Linux pelinor-board. Both answer from 127.0.0.1:
# Wine ignores the source address asked for (IN_PKTINFO), so the Windows
# boards cannot answer from addresses of their own here.
. "$(dirname "$0")/cross_lib.sh"

search_boards() {
  board=$1
  start_board "$board" "$WORK/$board.board.log" --boards 3
  run "$board.search" linux_cli search
  run "$board.ack" linux_cli configure --fast --mac 02:00:00:00:00:02 --ip 198.18.0.77 \
    --mask 255.255.0.0 --verify
  run "$board.badmac" linux_cli configure --fast --mac 02:00:00:00:00:01 \
    --new-mac 01:00:5e:00:00:01
  # Ctrl+C: the boards end their loop and say so.
  kill -INT "$BOARD_PID"
  wait "$BOARD_PID" || fail "the $board boards ended with status $? after Ctrl+C"
  tail -n 1 "$WORK/$board.board.log" | grep -qx "pelinor-board: stopped" ||
    fail "the $board boards did not stop in order: $(tail -n 3 "$WORK/$board.board.log")"
}
apart search_boards
for name in search ack badmac; do same "linux.$name" "windows.$name"; done
[ "$(grep -c "Response from 127.0.0.1" "$WORK/windows.search.out")" -eq 3 ] ||
  fail "not three boards: $(cat "$WORK/windows.search.out")"
grep -q "^Verified: board 02:00:00:00:00:02" "$WORK/windows.ack.out" ||
  fail "the Windows boards did not take the settings: $(cat "$WORK/windows.ack.out")"
grep -q "ConfigureRequest" "$WORK/windows.board.log" || fail "no request in the Windows boards' log"
echo "cross board: ok"
