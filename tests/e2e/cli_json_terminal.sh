#!/bin/sh
# pelinor-cli search --json and watch --json on a terminal (a pseudo-terminal
# made by script(1)): a board's DEL and C1 characters (here CSI, C2 9B in
# UTF-8) arrive as \u007f and \u009b, still JSON that parses to the same
# text; into a pipe the JSON is as before.
. "$(dirname "$0")/e2e_lib.sh"

cat >"$WORK/boards.json" <<'JSON'
[{"mac": "02:00:00:00:00:01", "description": "a\u007fb\u009b2Jc\u0085d"}]
JSON
start_board "$WORK/board.log" --config "$WORK/boards.json" --loopback-senders

DEL=$(printf '\177')
CSI=$(printf '\302\233')
NEL=$(printf '\302\205')
# no_raw FILE WHAT : FILE holds neither DEL nor a C1 character raw.
no_raw() {
  if grep -q "$DEL" "$1" || grep -q "$CSI" "$1" || grep -q "$NEL" "$1"; then
    fail "$2 wrote control characters raw: $(od -c "$1" | head -n 20)"
  fi
}

LC_ALL=C.UTF-8 script -qec "$CLI search --fast --json" /dev/null >"$WORK/search.tty" 2>&1 ||
  fail "search --json on a terminal failed: $(cat "$WORK/search.tty")"
no_raw "$WORK/search.tty" "search --json on a terminal"
grep -qF '"description": "a\u007fb\u009b2Jc\u0085d"' "$WORK/search.tty" ||
  fail "search --json on a terminal: $(cat "$WORK/search.tty")"

# timeout ends the watch with SIGINT, and says 124 for it.
LC_ALL=C.UTF-8 script -qec "timeout -s INT 2.5 $CLI watch --fast --json --interval 1; exit 0" \
  /dev/null >"$WORK/watch.tty" 2>&1
no_raw "$WORK/watch.tty" "watch --json on a terminal"
grep -qF '"description":"a\u007fb\u009b2Jc\u0085d"' "$WORK/watch.tty" ||
  fail "watch --json on a terminal: $(cat "$WORK/watch.tty")"

# A pipe gets what it always got: the characters themselves.
"$CLI" search --fast --json 2>/dev/null >"$WORK/search.pipe"
grep -q "$CSI" "$WORK/search.pipe" || fail "search --json into a pipe lost the board's characters"
echo "e2e json terminal: ok"
