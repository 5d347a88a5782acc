#!/bin/sh
# Names beyond ASCII, as a Windows PC has them: an interface named as a
# localised Windows names its connections, a plan called "план Ω.csv" in a
# user folder "Zoë", that plan saved as UTF-16 the way Windows PowerShell
# 5.1's ">" saves a program's output, and the boards' configuration and
# ready file in that folder. Run with the Linux programs, and under Wine
# with the Windows ones.
#
#   sh cli_names.sh PELINOR_CLI PELINOR_BOARD RUN_ISOLATED [BOARD_UNDER_TEST]
# PELINOR_BOARD plays the far board (in a namespace of its own, so natively);
# BOARD_UNDER_TEST (default PELINOR_BOARD) the near one, from the folder.
. "$(dirname "$0")/e2e_lib.sh"
NEAR_BOARD=${4:-$BOARD}
# The names are UTF-8 on this side; so is what Wine makes of them.
LC_ALL=C.UTF-8
export LC_ALL
DIR="$WORK/Zoë"
mkdir "$DIR"

# The far network, behind an interface with an accent in its name.
make_far_namespace
ip link add 'réseau0' type veth peer name far0
ip link set far0 netns "$FAR_HOLDER"
ip addr add 198.18.0.1/24 brd + dev 'réseau0'
ip link set 'réseau0' up
nsenter --net="$FAR" sh -c 'ip link set lo up &&
  ip addr add 198.18.0.2/24 brd + dev far0 && ip link set far0 up'
cat >"$WORK/far.json" <<'JSON'
[{"mac": "02:00:00:00:0d:01", "description": "far side", "ip": "198.18.0.2"}]
JSON
nsenter --net="$FAR" "$BOARD" --on-network --config "$WORK/far.json" --ready-file "$WORK/far.ready" \
  2>"$WORK/far.log" &
started "$!"
wait_for_board "$WORK/far.ready"

# The near board, its configuration and ready file in the folder.
cat >"$DIR/стенд Ω.json" <<'JSON'
[{"mac": "02:00:00:00:0c:01", "description": "Zoë's bench", "ip": "198.18.0.61"}]
JSON
"$NEAR_BOARD" --on-network --config "$DIR/стенд Ω.json" --ready-file "$DIR/готово.ready" 2>"$WORK/near.log" &
started "$!"
wait_for_board "$DIR/готово.ready"
grep -q "^pelinor-board: 1 board on UDP port 9999" "$DIR/готово.ready" ||
  fail "the ready file holds: $(cat "$DIR/готово.ready")"

expect_output 0 "$WORK/far.csv" "$WORK/far.err" "$CLI" search --csv --interface 'réseau0' --fast --expect 2
grep -q "^02:00:00:00:0d:01,198.18.0.2,far side," "$WORK/far.csv" ||
  fail "--interface réseau0 misses the far board: $(cat "$WORK/far.csv" "$WORK/far.err")"

# The plan: an export edited and saved in each way Windows saves text. As
# PowerShell's ">" does, the UTF-16 ones have a byte order mark and CRLF.
expect_output 0 "$WORK/export.csv" "$WORK/export.err" "$CLI" search --csv --interface lo --fast --expect 1
sed 's/,198\.18\.0\.61,/,198.18.0.62,/' "$WORK/export.csv" >"$DIR/план Ω.csv"
grep -q "Zoë's bench,198.18.0.62," "$DIR/план Ω.csv" || fail "the plan: $(cat "$DIR/план Ω.csv")"
{ printf '\357\273\277'; cat "$DIR/план Ω.csv"; } >"$DIR/план UTF-8 BOM.csv"
{ printf '\377\376'; iconv -f UTF-8 -t UTF-16LE "$DIR/план Ω.csv"; } >"$DIR/план PowerShell.csv"
{ printf '\376\377'; iconv -f UTF-8 -t UTF-16BE "$DIR/план Ω.csv"; } >"$DIR/план UTF-16BE.csv"
for plan in "план Ω" "план UTF-8 BOM" "план PowerShell" "план UTF-16BE"; do
  expect_output 0 "$WORK/$plan.out" "$WORK/$plan.err" "$CLI" apply "$DIR/$plan.csv" --dry-run \
    --interface lo --seconds 1
  grep -q "^02:00:00:00:0c:01  ip 198.18.0.62 .*would send" "$WORK/$plan.out" ||
    fail "$plan: $(cat "$WORK/$plan.out" "$WORK/$plan.err")"
  cmp -s "$WORK/план Ω.out" "$WORK/$plan.out" || fail "$plan reads otherwise than UTF-8"
done
expect_status 0 "$CLI" apply "$DIR/план PowerShell.csv" --interface lo --seconds 1 --verify \
  >"$WORK/apply.out" 2>"$WORK/apply.err"
grep -q "configured: verified" "$WORK/apply.out" || fail "apply: $(cat "$WORK/apply.out")"

# UTF-16 without its mark: the error names the file, not a garbled column.
iconv -f UTF-8 -t UTF-16LE "$DIR/план Ω.csv" >"$DIR/план без BOM.csv"
expect_output 2 "$WORK/nomark.out" "$WORK/nomark.err" "$CLI" apply "$DIR/план без BOM.csv"
grep -qF "pelinor-cli: $DIR/план без BOM.csv: looks like UTF-16 without a byte order mark" \
  "$WORK/nomark.err" || fail "UTF-16 without a mark: $(cat "$WORK/nomark.err")"
echo "e2e names: ok"
