#!/bin/sh
# pelinor-cli.exe search against the Linux pelinor-board: the log, the raw
# bytes and the JSON are byte for byte those of the Linux pelinor-cli.
. "$(dirname "$0")/cross_lib.sh"

run linux.version linux_cli --version
run windows.version windows_cli --version
same linux.version windows.version
run linux.board-version "$LINUX_BOARD" --version
run windows.board-version wine "$WINDOWS_BOARD" --version
same linux.board-version windows.board-version
# A value that begins with a slash is a value, not a Windows-style option.
run linux.slash linux_cli search --interface /eth0
run windows.slash windows_cli search --interface /eth0
same linux.slash windows.slash
run linux.plan linux_cli apply /nonexistent/plan.csv
run windows.plan windows_cli apply /nonexistent/plan.csv
same linux.plan windows.plan
grep -q "/nonexistent/plan.csv: cannot be read" "$WORK/windows.plan.err" ||
  fail "the plan path was not taken as a path: $(cat "$WORK/windows.plan.err")"

run linux.empty linux_cli search --fast --expect 1
run windows.empty windows_cli search --fast --expect 1
same linux.empty windows.empty
# Each names the firewall its own way: Linux reads its packet filter, Windows
# gives the rule for this program (Wine has no firewall to read).
grep -q "^pelinor-cli: [0-9]\. the firewall: boards answer from UDP port 9999 to local port " \
  "$WORK/linux.empty.err" || fail "Linux names no firewall: $(cat "$WORK/linux.empty.err")"
grep -q "^pelinor-cli: [0-9]\. the firewall: .* netsh advfirewall firewall add rule name=\"Pelinor command line\" dir=in action=allow program=\".*pelinor-cli.exe\" protocol=UDP profile=any enable=yes$" \
  "$WORK/windows.empty.err" || fail "Windows names no firewall rule: $(cat "$WORK/windows.empty.err")"

start_board linux "$WORK/board.log" --boards 3 --loopback-senders
runs=""
for form in log raw json; do
  case $form in
    log) args="search" ;;
    raw) args="search --raw" ;;
    json) args="search --json" ;;
  esac
  # shellcheck disable=SC2086
  run "linux.$form" linux_cli $args &
  runs="$runs $!"
  # shellcheck disable=SC2086
  run "windows.$form" windows_cli $args &
  runs="$runs $!"
done
for pid in $runs; do wait "$pid"; done
for form in log raw json; do same "linux.$form" "windows.$form"; done
grep -q "^Search Complete$" "$WORK/windows.log.out" || fail "no Search Complete line"
[ "$(grep -c "Response from 127.0.0" "$WORK/windows.log.out")" -eq 3 ] || fail "not three boards"
[ "$(tr -cd '\r' <"$WORK/windows.log.out" | wc -c)" -eq 0 ] || fail "a \\r in the log on stdout"
[ "$(tr -cd '\r' <"$WORK/windows.raw.out" | wc -c)" -eq 11 ] ||
  fail "--raw does not hold the eleven \\r\\n line ends as they came"

# Ctrl+C (SIGINT, which Wine hands to the console control handler) ends a
# watch with status 0 after a whole line.
wine "$WINDOWS_CLI" watch --interval 1 >"$WORK/watch.out" 2>"$WORK/watch.err" &
watch=$!
wait_until 10 grep -q " appeared 02:00:00:00:00:01 " "$WORK/watch.out" ||
  fail "the watch showed no board: $(cat "$WORK/watch.out" "$WORK/watch.err")"
kill -INT "$watch"
set +e
wait "$watch"
status=$?
set -e
[ "$status" -eq 0 ] || fail "watch ended with status $status after Ctrl+C"
[ "$(tail -c 1 "$WORK/watch.out" | od -An -c | tr -d ' ')" = '\n' ] || fail "the last line is cut"
echo "cross search: ok"
