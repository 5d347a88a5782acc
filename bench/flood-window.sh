#!/bin/sh
# The main window under a flood: in a private network namespace, a sender
# pours random datagrams (random type byte, 0 to 2,000 bytes of random
# content) at the window's port as fast as it can while the window runs and
# its Help button is clicked four times a second. Once the flood is over and
# the window has drained its socket, one well-formed identity reply is sent;
# it must be logged last, whole and correctly.
#
#   bench/flood-window.sh [BUILD-DIR]
#
# BUILD-DIR (default build/) must hold bin/window_flood_probe and
# bin/window_flood_sender; build it with -DPELINOR_SANITIZE=ON to run the
# window under AddressSanitizer. Environment: COUNT (100000 datagrams),
# TICK_MS (the window's tick, 100 as in the program; a smaller one drains the
# queue sooner), SEED (1).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
probe="$build/bin/window_flood_probe"
sender="$build/bin/window_flood_sender"
for program in "$probe" "$sender"; do
  [ -x "$program" ] || { echo "flood-window: $program is missing; build it first" >&2; exit 2; }
done
export COUNT="${COUNT:-100000}" TICK_MS="${TICK_MS:-100}" SEED="${SEED:-1}"
export QT_QPA_PLATFORM="${QT_QPA_PLATFORM:-offscreen}"

exec "$root/tests/netns/run-isolated" sh -eu -c '
  probe=$1 sender=$2
  work=$(mktemp -d)
  trap "rm -rf \"$work\"" EXIT
  "$probe" "$work" "$TICK_MS" &
  window=$!
  wait_for() {
    tries=0
    while [ ! -e "$work/$1" ]; do
      kill -0 "$window" 2>/dev/null || { echo "flood-window: the window is gone" >&2; exit 1; }
      tries=$((tries + 1))
      [ "$tries" -le "$2" ] || { echo "flood-window: no $1 after $(($2 / 10)) s" >&2; exit 1; }
      sleep 0.1
    done
  }
  wait_for port 100
  port=$(cat "$work/port")
  start=$(date +%s%N)
  "$sender" flood "$port" "$COUNT" "$SEED"
  end=$(date +%s%N)
  echo "flood of $COUNT datagrams took $(((end - start) / 1000000)) ms" >&2
  kill -0 "$window" || { echo "flood-window: the window died during the flood" >&2; exit 1; }
  : > "$work/flood-done"
  wait_for drained 6000
  "$sender" reply "$port" "Flood marker"
  status=0
  wait "$window" || status=$?
  echo "flood-window: window exit status $status" >&2
  exit "$status"
' sh "$probe" "$sender"
