#!/bin/sh
# pelinor-cli.exe search against the Linux pelinor-board: the log, the raw
# bytes and the JSON are byte for byte those of the Linux pelinor-cli.
. "$(dirname "$0")/cross_lib.sh"

run linux.empty linux_cli search --fast --expect 1
run windows.empty windows_cli search --fast --expect 1
same linux.empty windows.empty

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
echo "cross search: ok"
