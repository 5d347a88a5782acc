#!/bin/sh
# 10,000 boards answering one search at once: pelinor-cli.exe search --fast
# lists every one of them, the same JSON as the Linux pelinor-cli.
#
# Under Wine the socket is Linux's, whose buffer must hold the replies that
# come faster than a Windows program can read them (two wineserver calls a
# datagram): nearly all of them. The CLI asks for room for 8,192 replies'
# worth of Linux's doubled size; the system grants it up to twice
# net.core.rmem_max, so the test needs a limit that holds 10,000 (832 bytes
# a reply), and is skipped below it.
. "$(dirname "$0")/cross_lib.sh"

boards=10000
needed=$((boards * 832 / 2))
limit=$(cat /proc/sys/net/core/rmem_max)
if [ "$limit" -lt "$needed" ]; then
  echo "SKIPPED: net.core.rmem_max is $limit; a burst of $boards replies needs $needed" >&2
  exit 77
fi

start_board linux "$WORK/board.log" --boards "$boards" --loopback-senders --quiet
run linux.burst linux_cli search --fast --json &
linux=$!
run windows.burst windows_cli search --fast --json &
windows=$!
wait "$linux"
wait "$windows"
listed=$(grep -o '"mac"' "$WORK/windows.burst.out" | wc -l)
[ "$listed" -eq "$boards" ] ||
  fail "pelinor-cli.exe listed $listed of $boards boards: $(head -c 600 "$WORK/windows.burst.err")"
same linux.burst windows.burst
echo "cross burst: ok"
