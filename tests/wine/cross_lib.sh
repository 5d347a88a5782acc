# Shared by the scripts that run each platform's programs against the
# other's (POSIX sh, sourced). Each is run by ctest as
#   sh SCRIPT LINUX_CLI LINUX_BOARD WINDOWS_CLI WINDOWS_BOARD RUN_ISOLATED
# and re-runs itself inside a private network namespace (run-test), whose
# run-isolated gives Wine a prefix and wineserver of its own.

LINUX_CLI=$1
LINUX_BOARD=$2
WINDOWS_CLI=$3
WINDOWS_BOARD=$4
ISOLATE=$5

if [ "${PELINOR_CROSS_INSIDE:-}" != "1" ]; then
  "$(dirname "$0")/ensure-prefix"
  PELINOR_CROSS_INSIDE=1 exec "$(dirname "$ISOLATE")/run-test" sh "$0" "$@"
fi

set -eu
. "$(dirname "$0")/../support/script_lib.sh"
SIDE=${PELINOR_CROSS_SIDE:-}
# A side of `apart` works in its caller's folder, which the caller removes.
[ -z "$SIDE" ] || WORK=$PELINOR_CROSS_WORK

linux_cli() { "$LINUX_CLI" "$@"; }
windows_cli() { wine "$WINDOWS_CLI" "$@"; }

# start_board linux|windows LOG ARG... : the stand-in boards of that build.
start_board() {
  kind=$1
  log=$2
  shift 2
  rm -f "$log.ready"
  if [ "$kind" = linux ]; then
    "$LINUX_BOARD" "$@" --ready-file "$log.ready" 2>"$log" &
  else
    wine "$WINDOWS_BOARD" "$@" --ready-file "$log.ready" 2>"$log" &
  fi
  BOARD_PID=$!
  started "$BOARD_PID"
  # Only the Linux program is surely the process started.
  watched=$BOARD_PID
  [ "$kind" = linux ] || watched=""
  wait_for_file "$log.ready" 10 $watched ||
    fail "the $kind pelinor-board did not start: $(cat "$log")"
}

stop_board() {
  stop_process "$BOARD_PID"
}

# run NAME CMD... : CMD's stdout, stderr and status into $WORK/NAME.*
run() {
  name=$1
  shift
  set +e
  "$@" >"$WORK/$name.out" 2>"$WORK/$name.err"
  echo $? >"$WORK/$name.status"
  set -e
}

# same A B : the two runs wrote the same bytes and ended alike; the port the
# system chose for each, and how long the boards took, are all that may differ,
# and the firewall among the causes of a search nobody answered: each
# system's own, in the place its reading gives it.
same() {
  for part in status out err; do
    for run in "$1" "$2"; do
      sed -E -e 's/(Using address [0-9.]+, port )[0-9]+/\1PORT/' \
        -e 's/(local port )[0-9]+/\1PORT/' -e 's/(answered within )[0-9.]+ s/\1T s/' \
        -e '/^pelinor-cli: [0-9]+\. the firewall: /d' -e 's/^pelinor-cli: [0-9]+\. /pelinor-cli: N. /' \
        "$WORK/$run.$part" >"$WORK/$run.$part.cmp"
    done
    cmp -s "$WORK/$1.$part.cmp" "$WORK/$2.$part.cmp" || {
      diff -u "$WORK/$1.$part.cmp" "$WORK/$2.$part.cmp" >&2 || true
      fail "$1 and $2 differ in $part"
    }
  done
}

# apart FUNCTION : runs "FUNCTION linux" and "FUNCTION windows" at the same
# time, each in a private namespace of its own (so that each has port 9999 to
# itself), their files in $WORK.
apart() {
  if [ -n "$SIDE" ]; then
    "$1" "$SIDE"
    exit 0
  fi
  sides=""
  for side in linux windows; do
    PELINOR_CROSS_SIDE=$side PELINOR_CROSS_WORK=$WORK "$ISOLATE" sh "$0" "$LINUX_CLI" \
      "$LINUX_BOARD" "$WINDOWS_CLI" "$WINDOWS_BOARD" "$ISOLATE" &
    sides="$sides $!:$side"
  done
  for entry in $sides; do
    wait "${entry%%:*}" || fail "the ${entry#*:} side failed"
  done
}
