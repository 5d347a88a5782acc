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
work=$(mktemp -d)
ready=$work/boards.ready
"$board" --boards 3 --loopback-senders --ready-file "$ready" 2>"$work/board.log" &
board_pid=$!
trap 'kill "$board_pid" 2>/dev/null || true; wait "$board_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
tries=0
until [ -e "$ready" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 400 ] || ! kill -0 "$board_pid" 2>/dev/null; then
    echo "FAIL: pelinor-board did not start: $(cat "$work/board.log")" >&2
    exit 1
  fi
  sleep 0.025
done
wine "$test"
