#!/bin/sh
# What an installed Pelinor tells about itself: --version of the two tools,
# manual pages that man renders without a warning, and a desktop entry and
# metainfo that Debian's validators accept.
#
#   metadata_test.sh VERSION MAN_DIR DESKTOP_FILE METAINFO PELINOR_CLI PELINOR_BOARD
set -u
version=$1 man_dir=$2 desktop=$3 metainfo=$4 cli=$5 board=$6
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

for program in "$cli" "$board"; do
  name=$(basename "$program")
  out=$("$program" --version 2>&1)
  status=$?
  [ "$status" -eq 0 ] || fail "$name --version exits $status"
  [ "$out" = "$name $version" ] || fail "$name --version says \"$out\", not \"$name $version\""
done

for page in pelinor pelinor-cli pelinor-board; do
  file=$man_dir/$page.1
  if [ ! -s "$file" ] || [ ! -s "$file.gz" ]; then
    fail "no manual page $file(.gz)"
    continue
  fi
  warnings=$(MANWIDTH=80 man --warnings -E UTF-8 -l "$file" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man warns about $page.1: $warnings"
  text=$(MANWIDTH=80 man -E UTF-8 -l "$file" 2>/dev/null)
  for heading in NAME SYNOPSIS DESCRIPTION "SEE ALSO"; do
    printf '%s\n' "$text" | grep -q "^$heading\$" || fail "$page.1 has no $heading section"
  done
done
# The tools' pages hold every option of their --help.
for program in "$cli" "$board"; do
  name=$(basename "$program")
  text=$(MANWIDTH=200 man -E UTF-8 -l "$man_dir/$name.1" 2>/dev/null)
  for option in $("$program" --help | grep -o -- '--[a-z][a-z-]*' | sort -u); do
    printf '%s\n' "$text" | grep -q -- "$option" || fail "$name.1 does not mention $option"
  done
done

desktop-file-validate "$desktop" || fail "desktop-file-validate refuses $desktop"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli refuses $metainfo"
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$metainfo")
[ "$(basename "$desktop")" = "$id.desktop" ] || fail "the desktop file is not named $id.desktop"

if [ "$failures" -ne 0 ]; then
  echo "$failures metadata checks failed"
  exit 1
fi
echo "metadata: all checks passed"
