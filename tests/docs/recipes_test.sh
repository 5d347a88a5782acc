#!/bin/sh
# The README's recipes work as written. Every command block that the README
# marks with <!-- recipe --> (or <!-- recipe: until Ctrl+C -->) runs against
# three stand-in boards in a private network namespace, in a folder of its own:
#
#   checkout   as written, from a folder whose build/bin holds the programs
#   installed  with build/bin/ taken out, the programs found on the path
#
# A recipe fails when it exits other than 0 (a run until Ctrl+C: after
# SIGINT), when no stand-in board was asked, or when it wrote nothing.
#
#   recipes_test.sh SOURCE_DIR BIN_DIR checkout|installed
set -u
source_dir=$1 bin_dir=$2 mode=$3
if [ "${PELINOR_DOCS_INSIDE:-}" != "1" ]; then
  PELINOR_DOCS_INSIDE=1 exec "$source_dir/tests/netns/run-test" sh "$0" "$@"
fi
work=$(mktemp -d)
board_pid=""
cleanup() {
  [ -z "$board_pid" ] || kill "$board_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}

# One file per marked block: recipe-N.sh, and recipe-N.kind holding what the
# marker says after "recipe" ("" or "until Ctrl+C").
awk -v dir="$work" '
  match($0, /^<!-- recipe(: [^>]*)? -->$/) {
    kind = $0; sub(/^<!-- recipe:? ?/, "", kind); sub(/ -->$/, "", kind)
    marked = 1; next
  }
  marked && /^```sh$/ { n++; file = dir "/recipe-" n ".sh"; print kind > (dir "/recipe-" n ".kind"); marked = 0; inside = 1; next }
  inside && /^```$/ { inside = 0; close(file); next }
  inside { print > file; next }
  { marked = 0 }
' "$source_dir/README.md"

count=$(ls "$work"/recipe-*.sh 2>/dev/null | wc -l)
[ "$count" -gt 0 ] || { echo "FAIL: the README marks no recipe"; exit 1; }

if [ "$mode" = installed ]; then
  PATH="$bin_dir:$PATH"
  export PATH
fi

n=0
while [ "$n" -lt "$count" ]; do
  n=$((n + 1))
  recipe=$work/recipe-$n.sh
  kind=$(cat "$work/recipe-$n.kind")
  here=$work/run-$n
  mkdir -p "$here"
  if [ "$mode" = installed ]; then
    sed 's#build/bin/##g' "$recipe" > "$here/recipe.sh"
  else
    mkdir -p "$here/build"
    ln -s "$bin_dir" "$here/build/bin"
    cp "$recipe" "$here/recipe.sh"
  fi
  first=$(head -n 1 "$here/recipe.sh")

  rm -f "$work/boards.ready"
  "$bin_dir/pelinor-board" --boards 3 --loopback-senders --ready-file "$work/boards.ready" \
    2>"$work/boards-$n.log" &
  board_pid=$!
  tries=0
  until [ -e "$work/boards.ready" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 200 ] || { echo "FAIL: pelinor-board did not start"; exit 1; }
    sleep 0.025
  done

  status=0
  if [ "$kind" = "until Ctrl+C" ]; then
    (cd "$here" && timeout -s INT --preserve-status 5 sh -c "exec $(cat recipe.sh)") \
      >"$here/out" 2>"$here/err" || status=$?
  else
    (cd "$here" && sh -e recipe.sh) >"$here/out" 2>"$here/err" || status=$?
  fi
  kill "$board_pid" 2>/dev/null
  wait "$board_pid" 2>/dev/null
  board_pid=""

  if [ "$status" -ne 0 ]; then
    fail "recipe $n ($first) exits $status; its stderr:"
    sed 's/^/    /' "$here/err"
  elif ! grep -q IdentityReply "$work/boards-$n.log"; then
    fail "recipe $n ($first) asked no stand-in board"
  elif [ -z "$(cat "$here/out" "$here"/*.csv "$here"/*.json 2>/dev/null)" ]; then
    fail "recipe $n ($first) wrote nothing"
  else
    echo "ok: recipe $n ($mode): $first"
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "$failures of $count recipes failed"
  exit 1
fi
echo "all $count recipes of the README work ($mode)"
