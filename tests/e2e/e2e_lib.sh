# Shared by the pelinor-cli end-to-end scripts (POSIX sh, sourced).
#
# Each script is run by ctest as: sh SCRIPT PELINOR_CLI PELINOR_BOARD RUN_ISOLATED
# It re-runs itself inside a private network namespace (tests/netns/run-test).

CLI=$1
BOARD=$2
ISOLATE=$3

if [ "${PELINOR_E2E_INSIDE:-}" != "1" ]; then
  PELINOR_E2E_INSIDE=1 exec "$(dirname "$ISOLATE")/run-test" sh "$0" "$@"
fi

set -eu
WORK=$(mktemp -d)
STARTED=""

REPORTED=""

cleanup() {
  status=$?
  # set -e ends a script at any failing command; say so, or the test fails
  # without a word.
  if [ "$status" -ne 0 ] && [ -z "$REPORTED" ]; then
    echo "FAIL: $(basename "$0") stopped at a failing command (status $status)" >&2
  fi
  for pid in $STARTED; do kill "$pid" 2>/dev/null || true; done
  for pid in $STARTED; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  REPORTED=1
  echo "FAIL: $*" >&2
  exit 1
}

# wait_for_board READY-FILE : waits until a pelinor-board started with
# --ready-file READY-FILE listens on UDP port 9999 (it writes the file then).
wait_for_board() {
  tries=0
  until [ -e "$1" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 200 ] || fail "pelinor-board did not open UDP port 9999"
    sleep 0.025
  done
}

# start_board LOG ARG... : pelinor-board in this namespace, its log in LOG.
start_board() {
  log=$1
  shift
  rm -f "$log.ready"
  "$BOARD" "$@" --ready-file "$log.ready" 2>"$log" &
  STARTED="$STARTED $!"
  BOARD_PID=$!
  wait_for_board "$log.ready"
}

stop_board() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# make_far_namespace : a second network namespace, held by a process of
# this test, for a network behind a veth link; FAR_HOLDER is the process,
# FAR its namespace (for nsenter --net).
make_far_namespace() {
  unshare --net sleep 600 &
  FAR_HOLDER=$!
  STARTED="$STARTED $FAR_HOLDER"
  FAR=/proc/$FAR_HOLDER/ns/net
  tries=0
  until [ "$(readlink "$FAR")" != "$(readlink /proc/self/ns/net)" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 100 ] || fail "the second namespace did not appear"
    sleep 0.05
  done
}

# expect_status WANT CMD... : runs CMD, fails unless it exits with WANT.
expect_status() {
  want=$1
  shift
  set +e
  "$@"
  got=$?
  set -e
  [ "$got" -eq "$want" ] || fail "exit status $got, expected $want: $*"
}

# expect_output WANT OUT ERR CMD... : as expect_status, with CMD's stdout in OUT
# and its stderr in ERR; a failure shows both (a redirection of
# expect_status itself would swallow its message).
expect_output() {
  want=$1 out=$2 errfile=$3
  shift 3
  set +e
  "$@" >"$out" 2>"$errfile"
  got=$?
  set -e
  [ "$got" -eq "$want" ] ||
    fail "exit status $got, expected $want: $*: $(cat "$out" "$errfile" | tail -n 20)"
}

# count TEXT FILE : how many lines of FILE hold TEXT.
count() {
  grep -c -F -- "$1" "$2" || true
}
