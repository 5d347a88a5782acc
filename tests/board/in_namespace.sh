#!/bin/sh
# Runs a test inside a private network namespace. When the namespace cannot be
# made the test is reported as skipped (exit 77), except under CI=true, where
# that is a failure: CI must run it.
runner=$1
shift
"$runner" "$@"
rc=$?
if [ "$rc" -eq 125 ]; then
  if [ "${CI:-}" = "true" ]; then
    echo "FAIL: no private network namespace could be made (see the message above), and CI=true needs this test to run" >&2
    exit 1
  fi
  echo "SKIP: no private network namespace could be made (see the message above)" >&2
  exit 77
fi
exit "$rc"
