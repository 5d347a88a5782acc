#!/bin/bash
# The completion offers interface names as words, never as shell code: in a
# network namespace of this test's own (with its own sysfs, so that
# /sys/class/net lists its interfaces), interfaces named $(>pwned) and
# $(date>&2) are offered quoted after --interface, and nothing runs.
#
#   completion_hostile_test.sh COMPLETION PELINOR_CLI RUN_TEST
set -u
completion=$(realpath "$1") cli=$(realpath "$2") run_test=$3

if [[ ${PELINOR_HOSTILE_INSIDE:-} != 1 ]]; then
  PELINOR_HOSTILE_INSIDE=1 exec "$run_test" unshare --mount -- bash "$0" "$@"
fi
ip link add name '$(>pwned)' type veth peer name '$(date>&2)' ||
  { echo "FAIL: cannot make the interfaces"; exit 1; }
mount -t sysfs sysfs /sys || { echo "FAIL: cannot mount a sysfs of this namespace"; exit 1; }

folder=$(mktemp -d)
cd "$folder" || exit 1
# shellcheck source=/dev/null
source "$completion"
COMP_WORDS=("$cli" search --interface '')
COMP_CWORD=3
COMPREPLY=()
_pelinor 2>"$folder/stderr"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
[[ -e $folder/pwned ]] && fail "an interface name ran as a command (file \"pwned\" made)"
[[ -s $folder/stderr ]] && fail "an interface name ran as a command: $(cat "$folder/stderr")"
got=" ${COMPREPLY[*]} "
for want in lo '\$\(\>pwned\)' '\$\(date\>\&2\)'; do
  [[ $got == *" $want "* ]] || fail "offers [${COMPREPLY[*]}], without $want"
done
# What is offered, typed back, is the name itself.
eval "words=(${COMPREPLY[*]})"
# shellcheck disable=SC2154
[[ " ${words[*]} " == *' $(>pwned) '* ]] || fail "the quoted names do not read back: ${words[*]}"
[[ -e $folder/pwned ]] && fail "a quoted name ran as a command"
COMP_WORDS=("$cli" search --interface 'l')
COMPREPLY=()
_pelinor
[[ ${COMPREPLY[*]} == lo ]] || fail "'l' offers [${COMPREPLY[*]}]"
rm -rf "$folder"
[[ $failures -eq 0 ]] || exit 1
echo "completion with hostile interface names: ok"
