#!/bin/sh
# The inside part of scripts/run.sh --shell, run within a private network
# namespace: three stand-in boards answer on UDP 9999 from their own loopback
# addresses while a shell runs with the programs on its PATH, so that the
# command line can be tried one command at a time. Leaving the shell ends
# the boards.
#
#   shell-inside.sh BIN    BIN: the folder of pelinor-cli and pelinor-board
set -eu
bin=$(cd "$1" && pwd)

work=$(mktemp -d)
ready=$work/boards.ready
log=$work/boards.log
"$bin/pelinor-board" --boards 3 --loopback-senders --ready-file "$ready" 2>"$log" &
board_pid=$!
trap 'kill "$board_pid" 2>/dev/null || true; rm -rf "$work"' EXIT INT TERM

tries=0
while [ ! -e "$ready" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 50 ] || ! kill -0 "$board_pid" 2>/dev/null; then
    echo "shell: the stand-in boards did not start: $(cat "$log")" >&2
    exit 1
  fi
  sleep 0.1
done

cat >&2 <<TEXT
A shell in a private network namespace: nothing reaches your real network.
Three stand-in boards answer on UDP port 9999 (from 127.0.0.2, 127.0.0.3 and
127.0.0.4); what they hear and send is logged to $log.
pelinor-cli and pelinor-board are on the PATH. Try:
  pelinor-cli search --table
  pelinor-cli configure --mac 02:00:00:00:00:02 --ip 198.18.0.50 --verify
  pelinor-cli doctor
Leave with exit (or Ctrl+D); the boards end with the shell.
TEXT
status=0
PATH=$bin:$PATH PELINOR_BOARDS_LOG=$log PS1='(pelinor bench) $ ' "${SHELL:-/bin/sh}" || status=$?
exit "$status"
