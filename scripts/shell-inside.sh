#!/bin/sh
# The shell of scripts/run.sh --shell, run beside stand-in boards
# (with-stand-in-boards.sh --quiet) in a private network namespace: the
# programs on its PATH, so that the command line can be tried one command
# at a time.
#
#   shell-inside.sh BIN    BIN: the folder of pelinor-cli and pelinor-board
set -eu
bin=$(cd "$1" && pwd)
cat >&2 <<TEXT
A shell in a private network namespace: nothing reaches your real network.
Three stand-in boards answer on UDP port 9999 (from 127.0.0.2, 127.0.0.3 and
127.0.0.4); what they hear and send is logged to $PELINOR_BOARDS_LOG.
pelinor-cli and pelinor-board are on the PATH. Try:
  pelinor-cli search --table
  pelinor-cli configure --mac 02:00:00:00:00:02 --ip 198.18.0.50 --verify
  pelinor-cli doctor
Leave with exit (or Ctrl+D); the boards end with the shell.
TEXT
PATH=$bin:$PATH PS1='(pelinor bench) $ ' exec "${SHELL:-/bin/sh}"
