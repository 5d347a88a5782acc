#!/bin/bash
# Loads the bash completion of pelinor-cli and pelinor-board the way bash
# does, asks it for candidates as a Tab would, and checks what it offers:
# once in a plain bash and once more on top of bash-completion (whose _filedir
# it then uses), when that is installed.
#
#   completion_test.sh COMPLETION PELINOR_CLI PELINOR_BOARD
set -u
completion=$(realpath "$1") cli=$(realpath "$2") board=$(realpath "$3")
failures=0

run_cases() {
  # shellcheck source=/dev/null
  source "$completion"
  local folder
  folder=$(mktemp -d)
  mkdir "$folder/sub"
  touch "$folder/boards.json" "$folder/notes.txt" "$folder/plan.csv"
  cd "$folder" || return 1

  # ask WORD... : fills COMPREPLY as bash would with the cursor after the last word.
  ask() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _pelinor 2>/dev/null
  }
  # check "WORDS" "OFFERED..." "NOT OFFERED...": words split on blanks, '' for an empty word.
  check() {
    local -a words
    read -r -a words <<<"$1"
    [[ ${words[-1]} == "''" ]] && words[-1]=""
    ask "${words[@]}"
    local got=" ${COMPREPLY[*]} " want
    for want in $2; do
      if [[ $got != *" $want "* ]]; then
        echo "FAIL ($mode): '$1' offers [${COMPREPLY[*]}], without $want"
        failures=$((failures + 1))
      fi
    done
    for want in ${3:-}; do
      if [[ $got == *" $want "* ]]; then
        echo "FAIL ($mode): '$1' offers [${COMPREPLY[*]}], with $want"
        failures=$((failures + 1))
      fi
    done
  }
  local interfaces
  interfaces=$(ls /sys/class/net)

  check "$cli ''" "search configure" "--help --json"
  check "$cli se" "search" "configure"
  check "$cli --ver" "--version"
  check "$cli search --inter" "--interface" "--all-interfaces"
  check "$cli search --interface ''" "$interfaces" "--fast boards.json"
  check "$cli search --interface lo --interface l" "lo"
  check "$cli search --json ''" "--csv --expect --interface" "search configure --mac"
  check "$cli configure --m" "--mac --mask" "--json"
  check "$cli configure --mac ''" "" "--mac --ip boards.json"
  check "$board --con" "--config"
  check "$board -" "--boards --drop --delay --seed --quiet --loopback-senders --keep-settings --on-network"
  check "$board --config ''" "boards.json sub" "notes.txt plan.csv"
  check "$board --boards ''" "" "--boards boards.json"
  check "$board --boards 3 ''" "--drop --config"

  # A command that takes a file (a plan) is offered plan files.
  local sub
  for sub in $("$cli" --help | awk '/^Subcommands:/ { on = 1; next } /^[^ ]/ { on = 0 } on { print $1 }'); do
    if "$cli" "$sub" --help | grep -q '^Positionals:'; then
      check "$cli $sub ''" "plan.csv boards.json sub" "notes.txt"
    fi
  done
  rm -rf "$folder"
  return "$failures"
}

mode=plain
(run_cases) || failures=$((failures + $?))
if [ -r /usr/share/bash-completion/bash_completion ]; then
  mode=bash-completion
  # shellcheck disable=SC1091
  (source /usr/share/bash-completion/bash_completion && run_cases) || failures=$((failures + $?))
else
  echo "bash-completion is not installed: checked in a plain bash only"
fi
if [ "$failures" -ne 0 ]; then
  echo "$failures completion checks failed"
  exit 1
fi
echo "completion: all checks passed"
