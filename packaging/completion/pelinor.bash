# bash completion for pelinor-cli and pelinor-board.
#
# The commands and options come from the program's own --help each time, so
# the completion knows whatever the installed program knows. Values: the
# host's interface names after --interface, JSON files after --config, and
# plan files (CSV or JSON) where a command takes a file as its argument.

# The --help text of "$@" (the program and maybe a subcommand).
_pelinor_help() {
  local program=$1
  shift
  [[ $program == "~"* ]] && program=$HOME${program#"~"}
  LC_ALL=C "$program" "$@" --help 2>/dev/null
}

# The lines of one section ("Options", "Subcommands", "Positionals") of a
# --help text, as "NAME TYPE" (TYPE empty for a flag).
_pelinor_section() {
  awk -v section="$1:" '
    $0 == section { on = 1; next }
    /^[^ ]/ { on = 0 }
    on && /^  [^ ]/ {
      type = ($2 ~ /^[A-Z][A-Z.:]*$/ && $2 != "Excludes:" && $2 != "Needs:") ? $2 : ""
      n = split($1, names, ",")
      for (i = 1; i <= n; i++) print names[i], type
    }'
}

# Completes file names ending in one of the given extensions, and folders.
_pelinor_files() {
  if declare -F _filedir >/dev/null; then
    _filedir "$1"
  else
    local IFS=$'\n' name
    compopt -o filenames 2>/dev/null
    for name in $(compgen -f -- "$cur"); do
      if [[ -d $name || $name =~ \.($1)$ ]]; then COMPREPLY+=("$name"); fi
    done
  fi
}

# The interface names that begin with the word typed. Anyone who may name an
# interface chooses these words, so they never go through compgen -W, whose
# word list is expanded (an interface named $(cmd) would run cmd); each is
# offered quoted as the shell needs it.
_pelinor_interfaces() {
  local path name quoted
  for path in /sys/class/net/*; do
    [[ -e $path ]] || continue
    name=${path##*/}
    printf -v quoted '%q' "$name"
    if [[ $name == "$cur"* || $quoted == "$cur"* ]]; then COMPREPLY+=("$quoted"); fi
  done
}

_pelinor() {
  local cur=${COMP_WORDS[COMP_CWORD]} prev=
  ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}
  local program=${COMP_WORDS[0]}
  COMPREPLY=()

  local top subcommands= subcommand= word i
  top=$(_pelinor_help "$program") || return 0
  subcommands=$(_pelinor_section Subcommands <<<"$top" | awk '{ print $1 }')
  for ((i = 1; i < COMP_CWORD; i++)); do
    word=${COMP_WORDS[i]}
    if [[ -n $subcommands && " "$subcommands" " == *[[:space:]]"$word"[[:space:]]* ]]; then
      subcommand=$word
      break
    fi
  done
  local help=$top
  [[ -n $subcommand ]] && help=$(_pelinor_help "$program" "$subcommand")
  local options
  options=$(_pelinor_section Options <<<"$help")

  # The value of an option that takes one.
  local type
  type=$(awk -v name="$prev" '$1 == name { print $2; exit }' <<<"$options")
  if [[ $prev == -* && -n $type ]]; then
    case $prev in
      --interface) _pelinor_interfaces ;;
      --config) _pelinor_files json ;;
      --plan | --file | --out) _pelinor_files 'csv|json' ;;
    esac
    return 0
  fi

  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$(awk '{ print $1 }' <<<"$options")" -- "$cur"))
  elif [[ -n $subcommands && -z $subcommand ]]; then
    COMPREPLY=($(compgen -W "$subcommands" -- "$cur"))
  elif [[ -n $(_pelinor_section Positionals <<<"$help") ]]; then
    _pelinor_files 'csv|json'
  else
    COMPREPLY=($(compgen -W "$(awk '{ print $1 }' <<<"$options")" -- "$cur"))
  fi
  return 0
}

complete -F _pelinor pelinor-cli pelinor-board
