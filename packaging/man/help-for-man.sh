#!/bin/sh
# Stands in for a program when help2man asks it for --help and --version, so
# that a program with subcommands gets one page that holds the help of every
# subcommand too: the usage lines of all of them, then a section of options per
# subcommand, then the program's closing text (examples, exit status) once.
# help2man starts a section at a line "*Name*" and at "Options:", so the
# subcommands' lists go without their "Options:" line.
#
#   PELINOR_HELP_PROGRAM=build/bin/pelinor-cli help-for-man.sh --help
set -eu
program=${PELINOR_HELP_PROGRAM:?the program to describe}
if [ "${1:-}" = --version ]; then
  exec "$program" --version
fi
name=$(basename "$program")
top=$("$program" --help)

# The subcommands, from the top-level help's own list.
subcommands=$(printf '%s\n' "$top" | awk '
  /^Subcommands:/ { on = 1; next }
  /^[^ ]/ { on = 0 }
  on && /^  [a-z]/ { print $1 }')

# The top-level help up to the end of its last indented list; the rest is the
# program's closing text, which every subcommand's help repeats.
split_at=$(printf '%s\n' "$top" | awk '
  /^(Options|Positionals|Subcommands):$/ && lists_done == 0 { in_list = 1; last = NR; next }
  /^  / && in_list { last = NR; next }
  /^$/ { next }
  in_list && /^[^ ]/ { lists_done = 1; in_list = 0 }
  END { print last }')
body=$(printf '%s\n' "$top" | sed -n "1,${split_at}p")
footer=$(printf '%s\n' "$top" | sed -n "$((split_at + 1)),\$p")

# Description and usage lines, with one "or:" line per subcommand.
printf '%s\n' "$body" | awk '/^Usage:/ { print; exit } { print }'
for sub in $subcommands; do
  "$program" "$sub" --help | awk '/^Usage:/ { sub(/^Usage:/, "   or:"); print; exit }'
done
printf '%s\n' "$body" | awk 'seen { print } /^Usage:/ { seen = 1 }' |
  sed 's/^Subcommands:$/*Commands*/'

for sub in $subcommands; do
  help=$("$program" "$sub" --help)
  printf '\n*%s %s*\n' "$name" "$sub"
  printf '%s\n' "$help" | awk '/^Usage:/ { exit } { print }'
  printf '%s\n' "$help" | awk '
    /^Options:$/ { on = 1; print ""; next }
    /^Positionals:$/ { on = 1; print ""; print; next }
    /^  / && on { print; next }
    /^$/ { next }
    /^[^ ]/ && on { exit }'
done
# help2man runs the lines of a paragraph together, so each example ends one;
# a closing paragraph on the exit status becomes a section of its own.
printf '%s\n' "$footer" | awk '
  function depth(line) { match(line, /^ */); return RLENGTH }
  NR > 1 { print previous; if (examples && previous ~ /^  / && depth($0) <= 2) print "" }
  /^Examples:$/ { examples = 1 }
  /^[^ ]/ && !/^Examples:$/ { examples = 0 }
  { previous = $0 }
  END { if (NR > 0) print previous }' |
  sed 's/^Exit status: */\n*Exit status*\n/'
