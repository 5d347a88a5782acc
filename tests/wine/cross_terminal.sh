#!/bin/sh
# pelinor-cli.exe on a console: a board's control bytes are shown escaped
# (\xNN) and a forged line stays part of the real one, as on a Linux
# terminal. Under Wine a pseudo-terminal (script(1)) is the console; Wine
# draws it with escape sequences of its own (cursor shown and hidden, line
# cleared), which are taken out before looking for the board's.
. "$(dirname "$0")/cross_lib.sh"

cat >"$WORK/hostile.json" <<'JSON'
[{"mac": "02:00:00:00:00:01", "description": "\u001b]0;owned\u0007\u001b[2J ok\r\nResponse from 127.0.0.9: forged"}]
JSON
start_board linux "$WORK/board.log" --config "$WORK/hostile.json"
LC_ALL=C.UTF-8 script -qec "wine '$WINDOWS_CLI' search --fast --expect 1" /dev/null \
  >"$WORK/tty.raw" 2>&1 || fail "search on a console failed: $(cat "$WORK/tty.raw")"
ESC=$(printf '\033')
sed -e "s/${ESC}\[?25[lh]//g" -e "s/${ESC}\[K//g" "$WORK/tty.raw" >"$WORK/tty.out"
grep -q "$ESC" "$WORK/tty.out" && fail "an escape byte of the board reached the console: $(od -c "$WORK/tty.out")"
# Wine's console wraps at 80 columns: join the lines before looking.
tr -d '\r\n' <"$WORK/tty.out" >"$WORK/tty.joined"
grep -qF 'Response from 127.0.0.1: \x1b]0;owned\x07\x1b[2J ok\x0d\x0aResponse from 127.0.0.9: forged' \
  "$WORK/tty.joined" || fail "the board's text is not escaped: $(cat "$WORK/tty.out")"
[ "$(grep -o 'Response from' "$WORK/tty.joined" | wc -l)" -eq 2 ] ||
  fail "a forged line on the console: $(cat "$WORK/tty.out")"
echo "cross terminal: ok"
