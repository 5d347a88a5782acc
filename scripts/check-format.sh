#!/bin/sh
# Checks that every C++ file git tracks is as clang-format (the .clang-format
# at the root) would write it. Lists the files that are not; exit 1 if any.
#
#   scripts/check-format.sh          check
#   scripts/check-format.sh --fix    rewrite them in place
set -eu
cd "$(dirname "$0")/.."
format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
  echo "check-format: clang-format is not installed" >&2
  exit 1
fi
if [ "${1:-}" = "--fix" ]; then
  git ls-files -z '*.cpp' '*.h' | xargs -0 "$format" -i
  exit 0
fi
unclean=$(git ls-files '*.cpp' '*.h' | while read -r file; do
  "$format" --dry-run -Werror "$file" >/dev/null 2>&1 || echo "$file"
done)
if [ -n "$unclean" ]; then
  echo "check-format: these files are not formatted (scripts/check-format.sh --fix):"
  echo "$unclean" | sed 's/^/  /'
  exit 1
fi
echo "check-format: $(git ls-files '*.cpp' '*.h' | wc -l) files formatted"
