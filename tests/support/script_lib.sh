# Shared by the test scripts of tests/e2e and tests/wine (POSIX sh), sourced
# once a script runs where it is to run, after `set -eu`: a work folder of
# its own, the processes it started ended at its end, `fail`, and waiting.
#
#   WORK     the script's folder, removed at its end (a script may point WORK
#            at a folder of its caller's, which is then kept)
#   fail MESSAGE, started PID, ended PID, stop_process PID,
#   wait_until SECONDS CMD..., wait_for_file FILE SECONDS [PID], count TEXT FILE

WORK=$(mktemp -d)
SCRIPT_WORK=$WORK
STARTED=""
REPORTED=""

cleanup() {
  status=$?
  # set -e ends a script at any failing command; say so, or the test fails
  # without a word. 77 is a skip, which the script has told.
  if [ "$status" -ne 0 ] && [ "$status" -ne 77 ] && [ -z "$REPORTED" ]; then
    echo "FAIL: $(basename "$0") stopped at a failing command (status $status)" >&2
  fi
  for pid in $STARTED; do kill "$pid" 2>/dev/null || true; done
  for pid in $STARTED; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$SCRIPT_WORK"
}
trap cleanup EXIT

fail() {
  REPORTED=1
  echo "FAIL: $*" >&2
  exit 1
}

# started PID : the process is ended, and waited for, at the script's end.
started() {
  STARTED="$STARTED $1"
}

# ended PID : true once the process has ended.
ended() {
  ! kill -0 "$1" 2>/dev/null
}

# stop_process PID : ends the process now and waits for it.
stop_process() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# wait_until SECONDS CMD... : runs CMD every 25 ms until it succeeds; status 1
# when SECONDS (a whole number) pass first. The caller says what failed, as
#   wait_until 10 grep -q "Search Complete" "$WORK/run.err" || fail "..."
# (a function of the script may be CMD).
wait_until() {
  wait_tries=$(($1 * 40))
  shift
  until "$@"; do
    wait_tries=$((wait_tries - 1))
    [ "$wait_tries" -gt 0 ] || return 1
    sleep 0.025
  done
}

# wait_for_file FILE SECONDS [PID] : until FILE exists, such as the ready
# file of a program started with --ready-file; status 1 when SECONDS pass
# first, or as soon as the process PID has ended.
wait_for_file() {
  wait_file=$1 wait_pid=${3:-}
  wait_until "$2" file_or_gone && [ -e "$wait_file" ]
}
file_or_gone() {
  [ -e "$wait_file" ] || { [ -n "$wait_pid" ] && ended "$wait_pid"; }
}

# count TEXT FILE : how many lines of FILE hold TEXT.
count() {
  grep -c -F -- "$1" "$2" || true
}
