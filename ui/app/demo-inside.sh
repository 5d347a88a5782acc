#!/bin/sh
# The demo's inside part, run by scripts/run.sh --demo within a private network
# namespace: three stand-in boards answer on UDP 9999 from their own loopback
# addresses while the window runs; closing the window ends both.
#
#   demo-inside.sh PELINOR-BOARD PELINOR
set -eu
board=$1
window=$2

work=$(mktemp -d)
ready=$work/boards.ready
"$board" --boards 3 --loopback-senders --ready-file "$ready" &
board_pid=$!
trap 'kill "$board_pid" 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM

# The window searches 100 ms after it opens: let the boards bind their port
# first (they write the ready file once it is open).
tries=0
while [ ! -e "$ready" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 50 ] || ! kill -0 "$board_pid" 2>/dev/null; then
    echo "demo: the stand-in boards did not start" >&2
    exit 1
  fi
  sleep 0.1
done

status=0
"$window" || status=$?
exit "$status"
