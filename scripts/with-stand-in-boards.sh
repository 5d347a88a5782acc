#!/bin/sh
# Runs CMD beside three stand-in boards, inside a private network namespace
# (scripts/run.sh --demo and --shell, and the window's end-to-end test run it
# within tests/netns/run-isolated): the boards answer on UDP 9999 from their
# own loopback addresses while CMD runs; CMD's end ends them. Their traffic
# goes to stderr, or with --quiet to a file whose name CMD finds in
# PELINOR_BOARDS_LOG.
#
#   with-stand-in-boards.sh [--quiet] PELINOR-BOARD CMD [ARG...]
set -eu
quiet=0
if [ "${1:-}" = "--quiet" ]; then
  quiet=1
  shift
fi
board=$1
shift

work=$(mktemp -d)
ready=$work/boards.ready
PELINOR_BOARDS_LOG=$work/boards.log
export PELINOR_BOARDS_LOG
if [ "$quiet" -eq 1 ]; then
  "$board" --boards 3 --loopback-senders --ready-file "$ready" 2>"$PELINOR_BOARDS_LOG" &
else
  "$board" --boards 3 --loopback-senders --ready-file "$ready" &
fi
board_pid=$!
trap 'kill "$board_pid" 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM

# A window searches 100 ms after it opens: let the boards bind their port
# first (they write the ready file once it is open).
tries=0
while [ ! -e "$ready" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 50 ] || ! kill -0 "$board_pid" 2>/dev/null; then
    echo "the stand-in boards did not start" >&2
    [ "$quiet" -eq 0 ] || cat "$PELINOR_BOARDS_LOG" >&2
    exit 1
  fi
  sleep 0.1
done

status=0
"$@" || status=$?
exit "$status"
