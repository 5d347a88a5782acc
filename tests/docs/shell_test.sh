#!/bin/sh
# The README's step-by-step shell (scripts/run.sh --shell) as a user types
# into it: a search lists the three stand-in boards, a configure reaches one,
# doctor (which the banner suggests) says what they are, and leaving the
# shell ends the boards with it.
#
#   sh shell_test.sh SOURCE BIN
set -eu
source=$1
bin=$2
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
SHELL=/bin/sh "$source/tests/netns/run-test" sh "$source/scripts/with-stand-in-boards.sh" --quiet \
  "$bin/pelinor-board" sh "$source/scripts/shell-inside.sh" "$bin" >"$out" 2>&1 <<'TYPED' || status=$?
pelinor-cli search --table --seconds 1 2>/dev/null
pelinor-cli configure --mac 02:00:00:00:00:02 --ip 198.18.0.50 --seconds 1 --verify 2>/dev/null
echo "configure ended with $?"
pelinor-cli doctor 2>/dev/null
echo "doctor ended with $?"
echo "the boards heard $(grep -c "^in " "$PELINOR_BOARDS_LOG") datagrams"
TYPED
[ "$status" -ne 77 ] || exit 77
[ "$status" -eq 0 ] || { echo "FAIL: the shell ended with $status: $(cat "$out")" >&2; exit 1; }
for board in 1 2 3; do
  grep -q "^02:00:00:00:00:0$board .*Stand-in board $board" "$out" ||
    { echo "FAIL: the search did not list board $board: $(cat "$out")" >&2; exit 1; }
done
grep -q "Board at MAC addr: 02:00:00:00:00:02 reconfigured" "$out" && grep -q "configure ended with 0" "$out" ||
  { echo "FAIL: the configure did not reach its board: $(cat "$out")" >&2; exit 1; }
grep -q "they all answered from loopback addresses: stand-in boards on this host" "$out" &&
  grep -q "doctor ended with 0" "$out" ||
  { echo "FAIL: doctor did not find the stand-in boards: $(cat "$out")" >&2; exit 1; }
grep -q "nothing reaches your real network" "$out" ||
  { echo "FAIL: the shell did not say where it runs: $(cat "$out")" >&2; exit 1; }
echo "docs shell: ok"
