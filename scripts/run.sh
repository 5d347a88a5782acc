#!/bin/sh
# Builds Pelinor's three programs into build/bin/ and starts the window.
#
#   scripts/run.sh           the window, searching this machine's network
#   scripts/run.sh --demo    three stand-in boards and the window together in a
#                            private network namespace: nothing reaches the
#                            real network, and no hardware is needed
#   scripts/run.sh --build   only builds the three programs (a host without a
#                            display, or pelinor-cli alone)
#   scripts/run.sh --shell   three stand-in boards and a shell with the programs
#                            on its PATH, in a private network namespace: the
#                            command line tried one command at a time
#
# Installs the Debian packages it needs first (scripts/install-deps.sh).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  sed -n '2,14s/^# \{0,1\}//p' "$0"
}

demo=0
build_only=0
shell=0
case "$#:${1:-}" in
  0:) ;;
  1:--demo) demo=1 ;;
  1:--build) build_only=1 ;;
  1:--shell) shell=1 build_only=1 ;;
  1:-h | 1:--help) usage; exit 0 ;;
  *)
    if [ "$#" -gt 1 ]; then
      echo "run.sh: takes at most one argument, got $#" >&2
    else
      echo "run.sh: unknown argument: $1" >&2
    fi
    usage >&2
    exit 2
    ;;
esac

# A window needs a display; say so before building anything.
if [ "$build_only" -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "run.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); start it from a desktop session," >&2
  echo "        or build the programs without starting the window: scripts/run.sh --build" >&2
  exit 1
fi

# The window keeps its display inside the namespace only through a socket in
# the file system: an X server's abstract socket and a TCP display belong to
# the network namespace that is left behind.
if [ "$demo" -eq 1 ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -n "${DISPLAY:-}" ]; then
  case "$DISPLAY" in
    :* | unix:*)
      number=${DISPLAY#*:}
      number=${number%%.*}
      if [ ! -S "/tmp/.X11-unix/X$number" ]; then
        echo "run.sh: the X server of DISPLAY=$DISPLAY has no socket /tmp/.X11-unix/X$number," >&2
        echo "        so the window could not reach it from the private network namespace" >&2
        exit 1
      fi
      ;;
    *)
      echo "run.sh: DISPLAY=$DISPLAY is reached over the network (for example ssh -X), which" >&2
      echo "        the private network namespace cannot do; run the demo on a local display" >&2
      exit 1
      ;;
  esac
fi

"$root/scripts/install-deps.sh"
build="$root/build"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
fi

cmake --build "$build" --target pelinor pelinor-cli pelinor-board
if [ "$shell" -eq 1 ]; then
  status=0
  "$root/tests/netns/run-isolated" sh "$root/scripts/with-stand-in-boards.sh" --quiet \
    "$build/bin/pelinor-board" sh "$root/scripts/shell-inside.sh" "$build/bin" || status=$?
  if [ "$status" -eq 125 ]; then
    echo "run.sh: the shell needs a private network namespace (unshare --net, with user" >&2
    echo "        namespaces when not root); the reason is given above" >&2
  fi
  exit "$status"
fi
if [ "$build_only" -eq 1 ]; then
  echo "run.sh: built pelinor, pelinor-cli and pelinor-board into $build/bin/" >&2
  exit 0
fi
if [ "$demo" -eq 0 ]; then
  exec "$build/bin/pelinor"
fi

echo "Demo: three stand-in boards and the window in a private network namespace." >&2
echo "      The boards' traffic is shown below; close the window to end the demo." >&2
status=0
"$root/tests/netns/run-isolated" sh "$root/scripts/with-stand-in-boards.sh" \
  "$build/bin/pelinor-board" "$build/bin/pelinor" || status=$?
if [ "$status" -eq 125 ]; then
  echo "run.sh: the demo needs a private network namespace (unshare --net, with user" >&2
  echo "        namespaces when not root); the reason is given above" >&2
fi
exit "$status"
