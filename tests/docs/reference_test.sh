#!/bin/sh
# The reference pages cannot drift from the programs: every option that a
# program's --help names (each subcommand's too) is on its page, and every
# option the page's tables describe is one the program takes. Also every
# relative link of the documents leads somewhere.
#
#   reference_test.sh SOURCE_DIR PELINOR_CLI PELINOR_BOARD
# --help opens no socket, but the programs run in a private namespace anyway.
set -u
source_dir=$1 cli=$2 board=$3
if [ "${PELINOR_DOCS_INSIDE:-}" != "1" ]; then
  PELINOR_DOCS_INSIDE=1 exec "$source_dir/tests/netns/run-test" sh "$0" "$@"
fi
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

options() { grep -o -- '--[a-z][a-z0-9-]*' | sort -u; }
# The first cell of every table row: what the page describes as the program's options.
described() { grep '^| `-' "$1" | cut -d'|' -f2 | options; }

check() {
  name=$1 page=$2 help=$3
  for option in $(printf '%s\n' "$help" | options); do
    grep -q -e "$option\\b" "$page" || fail "$page does not mention $option of $name --help"
  done
  for option in $(described "$page"); do
    printf '%s\n' "$help" | grep -q -e "$option\\b" || fail "$page describes $option, which $name --help does not know"
  done
}

cli_help=$("$cli" --help)
for sub in $(printf '%s\n' "$cli_help" | awk '/^Subcommands:/ { on = 1; next } /^[^ ]/ { on = 0 } on && /^  [a-z]/ { print $1 }'); do
  cli_help="$cli_help
$("$cli" "$sub" --help)"
done
check pelinor-cli "$source_dir/docs/pelinor-cli.md" "$cli_help"
check pelinor-board "$source_dir/docs/pelinor-board.md" "$("$board" --help)"

cd "$source_dir" || exit 1
python3 tests/docs/check_links.py README.md docs/*.md bench/README.md tools/*/README.md || failures=$((failures + 1))

if [ "$failures" -ne 0 ]; then
  echo "$failures documentation checks failed"
  exit 1
fi
echo "reference pages and links: all checks passed"
