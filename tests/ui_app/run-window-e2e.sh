#!/bin/sh
# Runs the window's end-to-end test against three stand-in boards inside a
# private network namespace.
#
#   run-window-e2e.sh PELINOR-BOARD TEST-PROGRAM [ARG...]
#
# Exit status: the test's; 77 (skipped) when the namespace cannot be made,
# except under CI=true, where that is a failure.
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
board=$1
shift

status=0
PELINOR_E2E_NETNS=1 "$root/tests/netns/run-isolated" sh "$root/ui/app/demo-inside.sh" "$board" "$@" ||
  status=$?
if [ "$status" -eq 125 ]; then
  if [ "${CI:-}" = "true" ]; then
    echo "FAILED: no private network namespace could be made, and CI requires this test to run" >&2
    exit 1
  fi
  echo "SKIPPED: no private network namespace could be made (see the reason above)" >&2
  exit 77
fi
exit "$status"
