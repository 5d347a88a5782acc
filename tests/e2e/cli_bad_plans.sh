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
sleep 0.3
[ "$(count "in  " "$WORK/board.log")" -eq 0 ] || fail "a refused plan still sent something"
echo "e2e bad plans: ok"
