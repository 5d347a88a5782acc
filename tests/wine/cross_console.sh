#!/bin/sh
# pelinor-cli.exe and pelinor-board.exe as a Windows user meets them: "/?"
# is their help; on a console of their own (Explorer's double click; under
# Wine, a pseudo-terminal that Wine gives the program alone) a start without
# arguments says what the program is and waits for a key instead of closing;
# text beyond ASCII reaches a console as text.
. "$(dirname "$0")/cross_lib.sh"
LC_ALL=C.UTF-8
export LC_ALL
ESC=$(printf '\033')

# What a console showed, without Wine's own escape sequences and without the
# line breaks of its 80 columns.
console_text() {
  sed -e "s/${ESC}\[?25[lh]//g" -e "s/${ESC}\[K//g" "$1" | tr -d '\r\n'
}

windows_board() { wine "$WINDOWS_BOARD" "$@"; }
run cli.help windows_cli --help
run cli.slash windows_cli '/?'
run cli.h windows_cli -h
same cli.help cli.slash
same cli.help cli.h
for command in search apply; do
  run "$command.help" windows_cli "$command" --help
  run "$command.slash" windows_cli "$command" '/?'
  same "$command.help" "$command.slash"
done
run board.help windows_board --help
run board.slash windows_board '/?'
same board.help board.slash
grep -q "^Usage: pelinor-board" "$WORK/board.slash.out" || fail "board /?: $(cat "$WORK/board.slash.out")"

# No arguments on a console of its own: the note stays until a key is
# pressed, and nothing is opened meanwhile.
for program in "$WINDOWS_CLI" "$WINDOWS_BOARD"; do
  name=$(basename "$program" .exe)
  mkfifo "$WORK/$name.keys"
  script -qec "wine '$program'" /dev/null <"$WORK/$name.keys" >"$WORK/$name.tty" 2>&1 &
  pid=$!
  started "$pid"
  exec 3>"$WORK/$name.keys"
  wait_until 20 grep -q "Press any key to close this window" "$WORK/$name.tty" ||
    fail "$name shows no note: $(cat "$WORK/$name.tty")"
  sleep 0.5
  kill -0 "$pid" 2>/dev/null || fail "$name closed without waiting for a key"
  [ -z "$(ss -Hnua 'sport = :9999')" ] || fail "$name opened port 9999 from a double click"
  printf x >&3
  status=0
  wait "$pid" || status=$?
  exec 3>&-
  [ "$status" -eq 2 ] || fail "$name ended with $status after the key: $(cat "$WORK/$name.tty")"
  grep -q "$name \(finds\|plays\) " "$WORK/$name.tty" &&
    grep -q "It is a command-line program: it runs in a command" "$WORK/$name.tty" ||
    fail "$name does not say what it is: $(cat "$WORK/$name.tty")"
done

# A board's Latin-1 text and a file's name in Cyrillic, on the console.
cat >"$WORK/boards.json" <<'JSON'
[{"mac": "02:00:00:00:00:01", "description": "Zo\u00eb's caf\u00e9"}]
JSON
start_board linux "$WORK/board.log" --config "$WORK/boards.json"
script -qec "wine '$WINDOWS_CLI' search --fast --expect 1; wine '$WINDOWS_CLI' apply '$WORK/план Ω.csv'" \
  /dev/null </dev/null >"$WORK/text.tty" 2>&1 || true
console_text "$WORK/text.tty" >"$WORK/text.joined"
grep -qF "Response from 127.0.0.1: Zoë's café" "$WORK/text.joined" ||
  fail "the board's text on the console: $(cat "$WORK/text.tty")"
grep -qF "$WORK/план Ω.csv: cannot be read: No such file or directory" "$WORK/text.joined" ||
  fail "the plan's name on the console: $(cat "$WORK/text.tty")"
echo "cross console: ok"
