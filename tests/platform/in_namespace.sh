#!/bin/sh
# Runs a real-socket test inside a private network namespace (the runner's
# first argument). No namespace: skipped (exit 77), except under CI=true,
# where it is a failure, because CI must run every test.
runner=$1
shift
"$runner" "$@"
rc=$?
if [ "$rc" -eq 125 ]; then
  if [ "${CI:-}" = "true" ]; then
    echo "FAIL: cannot make a private network namespace (reason above); CI=true needs this test to run" >&2
    exit 1
  fi
  echo "SKIP: cannot make a private network namespace (reason above)" >&2
  exit 77
fi
exit "$rc"
