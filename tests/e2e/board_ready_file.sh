#!/bin/sh
# pelinor-board --ready-file F writes F through a file of its own making: a
# hard link or a symbolic link left at F.partial (by anyone who may write
# the folder) is never written through, and what they point at stays whole.
. "$(dirname "$0")/e2e_lib.sh"

echo precious >"$WORK/victim"
echo precious >"$WORK/other"
ln "$WORK/victim" "$WORK/hard.ready.partial"
ln -s "$WORK/other" "$WORK/soft.ready.partial"

for name in hard soft; do
  "$BOARD" --boards 1 --ready-file "$WORK/$name.ready" 2>"$WORK/$name.log" &
  started "$!"
  wait_for_board "$WORK/$name.ready"
  grep -q "^pelinor-board: " "$WORK/$name.ready" ||
    fail "$name: the ready file holds: $(cat "$WORK/$name.ready")"
  stop_board "$!"
  [ "$(cat "$WORK/victim")" = precious ] || fail "written through a hard link: $(cat "$WORK/victim")"
  [ "$(cat "$WORK/other")" = precious ] || fail "written through a symbolic link: $(cat "$WORK/other")"
done
[ "$(stat -c %h "$WORK/victim")" -eq 2 ] || fail "the hard link was removed or replaced"
[ -z "$(find "$WORK" -name '*.partial.*')" ] || fail "a partial file was left: $(ls "$WORK")"
echo "e2e board ready file: ok"
