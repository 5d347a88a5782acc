#!/bin/sh
# pelinor-cli against a hostile board and a careless shell: a board's escape
# sequences reach a terminal (a pseudo-terminal made by script(1)) only as
# visible text, a full disk and a closed pipe are noticed, and a steady
# stream of junk cannot keep a search running.
. "$(dirname "$0")/e2e_lib.sh"

ESC=$(printf '\033')
cat >"$WORK/boards.json" <<'JSON'
[{"mac": "02:00:00:00:00:01", "description": "\u001b]0;owned\u0007\u001b[2J ok\r\nResponse from 127.0.0.9: forged"}]
JSON
start_board "$WORK/board.log" --config "$WORK/boards.json" --loopback-senders

# On a terminal: escaped, and the forged line is part of the real one.
LC_ALL=C.UTF-8 script -qec "$CLI search" /dev/null >"$WORK/tty.out" 2>&1 ||
  fail "search on a terminal failed: $(cat "$WORK/tty.out")"
grep -q "$ESC" "$WORK/tty.out" && fail "an escape byte reached the terminal: $(od -c "$WORK/tty.out")"
grep -qF 'Response from 127.0.0.2: \x1b]0;owned\x07\x1b[2J ok\x0d\x0aResponse from 127.0.0.9: forged' \
  "$WORK/tty.out" || fail "the board's text is not shown escaped: $(cat "$WORK/tty.out")"
[ "$(count 'Response from' "$WORK/tty.out")" -eq 1 ] || fail "a forged line on the terminal"
# --raw is exact even there; a pipe gets the bytes as before.
LC_ALL=C.UTF-8 script -qec "$CLI search --raw" /dev/null >"$WORK/raw.out" 2>&1 || fail "--raw failed"
grep -q "$ESC" "$WORK/raw.out" || fail "--raw did not keep the board's bytes"
"$CLI" search >"$WORK/pipe.out"
grep -q "$ESC" "$WORK/pipe.out" || fail "a pipe did not get the board's bytes as held"

# A full disk: exit 1 and one message.
for format in "" --json --csv; do
  set +e
  "$CLI" search $format >/dev/full 2>"$WORK/full.err"
  status=$?
  set -e
  [ "$status" -eq 1 ] || fail "search $format to /dev/full: exit $status"
  [ "$(cat "$WORK/full.err")" = "pelinor-cli: could not write to stdout: No space left on device" ] ||
    fail "search $format to /dev/full said: $(cat "$WORK/full.err")"
done

# A closed pipe: quietly 141, and at once rather than after the search.
{
  set +e
  "$CLI" search 2>"$WORK/pipe.err"
  echo $? >"$WORK/pipe.status"
} | head -c 1 >/dev/null
sleep 0.2
[ "$(cat "$WORK/pipe.status")" -eq 141 ] || fail "closed pipe: exit $(cat "$WORK/pipe.status")"
[ ! -s "$WORK/pipe.err" ] || fail "closed pipe: $(cat "$WORK/pipe.err")"

# Twenty-odd junk datagrams a second at the search's own port from the
# search's start to well past its end: it still ends after about five seconds.
"$CLI" search >"$WORK/flood.out" 2>"$WORK/flood.err" &
cli=$!
started "$cli"
search_started() {
  port=$(sed -n 's/^Using address 0\.0\.0\.0, port \([0-9]*\) .*/\1/p' "$WORK/flood.out") &&
    [ -n "$port" ]
}
wait_until 5 search_started || fail "the search did not start"
bash -c 'for i in $(seq 400); do printf junk >/dev/udp/127.0.0.1/'"$port"'; sleep 0.04; done' &
started "$!"
wait_until 10 ended "$cli" || fail "a steady stream of junk kept the search running for 10 s"
wait "$cli" || fail "the flooded search failed"
grep -q "Search Complete" "$WORK/flood.out" || fail "no Search Complete under the flood"
[ "$(count 'Response from 127.0.0.2' "$WORK/flood.out")" -eq 1 ] || fail "the board was not listed"

# Junk during configure's wait, about 2,000 datagrams a second (a rate the
# receive buffer holds between two ticks), with the board answering a second
# after the request: the answer is found behind the junk in front of it.
stop_board "$BOARD_PID"
start_board "$WORK/slow.log" --boards 1 --loopback-senders --delay 1000
"$CLI" configure --mac 02:00:00:00:00:01 --ip 198.18.0.60 >"$WORK/conf.out" 2>"$WORK/conf.err" &
cli=$!
started "$cli"
wait_until 10 grep -q "^Search Complete" "$WORK/conf.err" || fail "configure's search did not complete"
port=$(sed -n 's/^Using address 0\.0\.0\.0, port \([0-9]*\) .*/\1/p' "$WORK/conf.err")
bash -c 'end=$((SECONDS + 6)); while [ $SECONDS -lt $end ]; do
  for i in 1 2 3 4 5 6 7 8 9 10; do printf junk >/dev/udp/127.0.0.1/'"$port"'; done
  sleep 0.005; done' 2>/dev/null &
started "$!"
wait "$cli" || fail "configure under a stream of junk: $(cat "$WORK/conf.err")"
grep -q "^Board at MAC addr: 02:00:00:00:00:01 reconfigured$" "$WORK/conf.out" ||
  fail "no acknowledgement: $(cat "$WORK/conf.out")"
echo "PASS: $(basename "$0")"
