#!/bin/sh
# pelinor-cli.exe apply and configure stopped by Ctrl+C (SIGINT, which Wine
# hands to the console control handler) while a request is in flight: the
# same summary, messages and status 130 as the Linux build.
. "$(dirname "$0")/cross_lib.sh"

board_logged() {
  [ "$(count "$text" "$BOARD_LOG")" -ge "$((seen + more))" ]
}

# interrupt_after NAME N TEXT CMD... : runs CMD into NAME.*, sends SIGINT once
# the board log holds N more lines with TEXT.
interrupt_after() {
  name=$1 more=$2 text=$3
  shift 3
  seen=$(count "$text" "$BOARD_LOG")
  env --default-signal=INT "$@" >"$WORK/$name.out" 2>"$WORK/$name.err" &
  pid=$!
  wait_until 20 board_logged || fail "the board never logged \"$text\": $(cat "$WORK/$name.err")"
  kill -INT "$pid"
  set +e
  wait "$pid"
  echo $? >"$WORK/$name.status"
  set -e
}

interrupt_with() {
  cli=$1
  BOARD_LOG=$WORK/$cli.board.log
  # Each answer a second after its request: the interrupt finds the second
  # request in flight and the third not sent.
  start_board linux "$BOARD_LOG" --boards 3 --loopback-senders --delay 1000
  printf 'mac,ip\n02:00:00:00:00:01,198.18.0.71\n02:00:00:00:00:02,198.18.0.72\n02:00:00:00:00:03,198.18.0.73\n' \
    >"$WORK/$cli.plan.csv"
  if [ "$cli" = linux ]; then set -- "$LINUX_CLI"; else set -- wine "$WINDOWS_CLI"; fi
  interrupt_after "$cli.apply" 2 ConfigureRequest "$@" apply "$WORK/$cli.plan.csv"
  interrupt_after "$cli.configure" 1 ConfigureRequest "$@" configure --mac 02:00:00:00:00:03 \
    --ip 198.18.0.74
  stop_board
}
apart interrupt_with
# The plan's own path is in the messages: the same name on both sides.
sed -i "s|$WORK/linux.plan.csv|PLAN|g" "$WORK/linux.apply.out" "$WORK/linux.apply.err"
sed -i "s|$WORK/windows.plan.csv|PLAN|g" "$WORK/windows.apply.out" "$WORK/windows.apply.err"
for name in apply configure; do same "linux.$name" "windows.$name"; done
[ "$(cat "$WORK/windows.apply.status")" -eq 130 ] || fail "apply after Ctrl+C: not 130"
grep -qF "interrupted: 2 of 3 configure requests were sent" "$WORK/windows.apply.err" ||
  fail "apply said: $(cat "$WORK/windows.apply.err")"
echo "cross interrupt: ok"
