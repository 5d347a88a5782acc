#!/bin/sh
# The portable zip as a user without administrator rights gets it: the three
# programs, stripped, and the README and the firewall note as texts Notepad
# shows (CRLF); the programs run from where they were unpacked.
#
#   sh zip.sh ZIP README.md OBJDUMP RUN_WINE VERSION
set -eu
zip=$1 readme=$2 objdump=$3 run_wine=$4 version=$5
. "$(dirname "$0")/../support/script_lib.sh"
work=$WORK
(cd "$work" && cmake -E tar xf "$zip")
got=$(cd "$work" && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
[ "$got" = "FIREWALL.txt README.txt pelinor-board.exe pelinor-cli.exe pelinor.exe " ] ||
  fail "the zip holds: $got"
for program in pelinor pelinor-cli pelinor-board; do
  "$objdump" -t "$work/$program.exe" | grep -q '^no symbols' || fail "$program.exe keeps its symbols"
  ! "$objdump" -h "$work/$program.exe" | grep -q '\.debug' || fail "$program.exe keeps debug sections"
done
cr=$(printf '\r')
for text in README.txt FIREWALL.txt; do
  lines=$(tr -cd '\n' <"$work/$text" | wc -c)
  [ "$lines" -gt 0 ] && [ "$(grep -c "$cr\$" "$work/$text")" -eq "$lines" ] ||
    fail "$text has lines that do not end in CRLF"
done
sed "s/$cr\$//" "$work/README.txt" | cmp -s - "$readme" || fail "README.txt is not the README"
grep -q 'netsh advfirewall firewall add rule .*profile=any' "$work/FIREWALL.txt" ||
  fail "FIREWALL.txt does not say which rule to add"
grep -q 'Public' "$work/FIREWALL.txt" || fail "FIREWALL.txt does not warn of Public networks"
status=0
"$run_wine" "$work/pelinor-cli.exe" --version </dev/null >"$work/version" || status=$?
[ "$status" -ne 77 ] || exit 77
out=$(tr -d '\r' <"$work/version")
[ "$status" -eq 0 ] && [ "$out" = "pelinor-cli $version" ] ||
  fail "the unpacked pelinor-cli.exe gave ($status): $out"
echo "zip: the three programs stripped, README.txt and FIREWALL.txt in CRLF, pelinor-cli $version runs"
