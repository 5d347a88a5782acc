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
. "$(dirname "$0")/../support/script_lib.sh"

# wait_for_board READY-FILE : until a pelinor-board (or a test program of the
# same habit) started with --ready-file READY-FILE listens on its port.
wait_for_board() {
  wait_for_file "$1" 5 || fail "pelinor-board did not open UDP port 9999"
}

# start_board LOG ARG... : pelinor-board in this namespace, its log in LOG.
start_board() {
  log=$1
  shift
  rm -f "$log.ready"
  "$BOARD" "$@" --ready-file "$log.ready" 2>"$log" &
  BOARD_PID=$!
  started "$BOARD_PID"
  wait_for_file "$log.ready" 5 "$BOARD_PID" ||
    fail "pelinor-board did not open UDP port 9999: $(cat "$log")"
}

stop_board() {
  stop_process "$1"
}

# make_far_namespace : a second network namespace, held by a process of
# this test, for a network behind a veth link; FAR_HOLDER is the process,
# FAR its namespace (for nsenter --net).
make_far_namespace() {
  unshare --net sleep 600 &
  FAR_HOLDER=$!
  started "$FAR_HOLDER"
  FAR=/proc/$FAR_HOLDER/ns/net
  wait_until 5 far_namespace_made || fail "the second namespace did not appear"
}
far_namespace_made() {
  [ "$(readlink "$FAR")" != "$(readlink /proc/self/ns/net)" ]
}

# link_to HOLDER NAME PEER ADDRESS/LEN PEER_ADDRESS/LEN : a veth pair from
# this namespace (NAME, ADDRESS) to the namespace HOLDER's process is in
# (PEER, PEER_ADDRESS, its loopback up too), both up with their broadcast
# addresses.
link_to() {
  ip link add "$2" type veth peer name "$3"
  ip link set "$3" netns "$1"
  ip addr add "$4" brd + dev "$2"
  ip link set "$2" up
  nsenter --net="/proc/$1/ns/net" sh -c "ip link set lo up &&
    ip addr add $5 brd + dev $3 && ip link set $3 up"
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
