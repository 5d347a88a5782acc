#!/bin/sh
# The Windows window end to end: pelinor-board plays three boards while
# the window's end-to-end test finds them, configures one and sees its
# acknowledgement logged. Runs inside run-isolated (Wine of its own) and
# with-display (a virtual display of its own), as ctest runs it.
#
#   sh window_e2e.sh PELINOR-BOARD WINDOW-E2E-TEST.exe
#
# The boards are the Linux program's: Wine ignores the source address that a
# Windows program asks for, so only those answer from distinct addresses.
set -eu
board=$1
test=$2
. "$(dirname "$0")/../support/script_lib.sh"
"$board" --boards 3 --loopback-senders --ready-file "$WORK/boards.ready" 2>"$WORK/board.log" &
board_pid=$!
started "$board_pid"
wait_for_file "$WORK/boards.ready" 10 "$board_pid" ||
  fail "pelinor-board did not start: $(cat "$WORK/board.log")"
wine "$test"
