#!/bin/sh
# pelinor-cli apply with malformed plans: each is a plan error that names
# the file and the entry, with status 2, and no board hears a thing. A
# number past what a double holds once aborted the program (status 134).
. "$(dirname "$0")/e2e_lib.sh"

start_board "$WORK/board.log" --boards 1 --loopback-senders

# bad_plan NAME TEXT MESSAGE : apply NAME (holding TEXT) must say MESSAGE.
bad_plan() {
  printf '%s' "$2" >"$WORK/$1"
  expect_output 2 "$WORK/$1.out" "$WORK/$1.err" "$CLI" apply "$WORK/$1"
  grep -qF -- "pelinor-cli: $WORK/$1: $3" "$WORK/$1.err" && grep -q "nothing was sent$" "$WORK/$1.err" ||
    fail "$1 said: $(cat "$WORK/$1.err")"
}

bad_plan huge.json '[{"mac": "02:00:00:00:00:01", "ip": 1e999}]' \
  "entry 1: not valid JSON: number overflow parsing '1e999'"
bad_plan twice.json '[{"mac": "02:00:00:00:00:02"}, {"mac": "02:00:00:00:00:01", "ip": "198.18.0.2", "ip": "198.18.0.3"}]' \
  'entry 2: field "ip" is given twice'
bad_plan cut.json '[{"mac": "02:00:00:00:00:01", "ip": "198.18.0.2"' \
  'entry 1: not valid JSON (byte 49)'
bad_plan octet.csv "$(printf 'mac,ip\n02:00:00:00:00:01,198.18.0.256\n')" \
  'line 2: column ip "198.18.0.256": octet 4 "256"'

# On a terminal (a pseudo-terminal made by script(1)) a plan's bytes in a
# message are shown escaped: a header cell, a JSON key, a NUL byte.
on_terminal() {
  printf "$2" >"$WORK/$1"
  LC_ALL=C.UTF-8 script -qec "$CLI apply $WORK/$1" /dev/null >"$WORK/$1.raw" 2>&1 || true
  # Under Wine the pseudo-terminal is a console that Wine draws with escape
  # sequences of its own (cursor hidden and shown, line cleared) and wraps at
  # 80 columns; the program itself writes neither.
  esc=$(printf '\033')
  sed -e "s/${esc}\[?25[lh]//g" -e "s/${esc}\[K//g" "$WORK/$1.raw" | tr -d '\r\n' >"$WORK/$1.tty"
  [ "$(tr -cd '\000\033' <"$WORK/$1.tty" | wc -c)" -eq 0 ] ||
    fail "$1: an escape or NUL byte reached the terminal: $(od -c "$WORK/$1.raw")"
  grep -qF -- "$3" "$WORK/$1.tty" || fail "$1 on a terminal said: $(cat "$WORK/$1.raw")"
}
on_terminal header.csv 'mac,\033]0;owned\007\n02:00:00:00:00:01,x\n' 'unknown column "\x1b]0;owned\x07"'
on_terminal key.json '[{"mac": "02:00:00:00:00:01", "\\u001b[2J": 1}]' 'unknown field "\x1b[2J"'
on_terminal zero.csv 'mac,ip\n02:00:00:00:00:01,198.\00018.0.1\n' 'line 2: a zero byte; a plan is text'
sleep 0.3
[ "$(count "in  " "$WORK/board.log")" -eq 0 ] || fail "a refused plan still sent something"
echo "e2e bad plans: ok"
