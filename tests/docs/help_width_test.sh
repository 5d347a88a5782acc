#!/bin/sh
# No line of a program's --help, nor of any of its commands' --help, is
# wider than 80 columns: a Windows 7 console is that wide, and so is many a
# terminal.
#
#   help_width_test.sh SOURCE_DIR PROGRAM...
# --help opens no socket, but the programs run in a private namespace anyway.
set -u
source_dir=$1
shift
if [ "${PELINOR_HELP_INSIDE:-}" != "1" ]; then
  PELINOR_HELP_INSIDE=1 exec "$source_dir/tests/netns/run-test" sh "$0" "$source_dir" "$@"
fi
failures=0
for program in "$@"; do
  name=$(basename "$program")
  top=$("$program" --help) || { echo "FAIL: $name --help failed"; exit 1; }
  commands=$(printf '%s\n' "$top" | awk '/^Subcommands:/ { on = 1; next } /^[^ ]/ { on = 0 }
    on && /^  [a-z]/ { print $1 }')
  for command in "" $commands; do
    # A column per character: UTF-8's continuation bytes take none.
    # shellcheck disable=SC2086
    wide=$("$program" $command --help | tr -d '\r' | LC_ALL=C sed 's/[\x80-\xbf]//g' |
      awk 'length($0) > 80 { print length($0) ": " $0 }')
    if [ -n "$wide" ]; then
      echo "FAIL: $name $command --help has lines wider than 80 columns:"
      printf '%s\n' "$wide"
      failures=$((failures + 1))
    fi
  done
done
[ "$failures" -eq 0 ] || exit 1
echo "help width: every line within 80 columns"
