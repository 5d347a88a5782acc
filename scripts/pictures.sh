#!/bin/sh
# The pictures of docs/ (shown in the README and named in the metainfo), drawn
# by the render command: the main window with three boards logged, the
# selection dialog and the configuration dialog.
#
#   scripts/pictures.sh update [BUILD]   draw them again into docs/
#   scripts/pictures.sh check [BUILD]    fail when docs/ no longer shows what
#                                        the render command draws (ctest runs it)
#
# BUILD is a configured build folder (default build/); update builds what it needs.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
mode=${1:-}
build=${2:-$root/build}
case $mode in
  update | check) ;;
  *)
    echo "usage: scripts/pictures.sh update|check [BUILD]" >&2
    exit 2
    ;;
esac
# committed name, then the render command's name
pictures="main-window.png:main-window-102.png select-board.png:select-board-130.png configure.png:configure-129.png"

if [ "$mode" = update ]; then
  cmake --build "$build" --target pelinor-render ui_app_render picture_diff
fi
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
export QT_QPA_PLATFORM=offscreen
"$build/bin/pelinor-render" --out "$fresh" >/dev/null
"$build/bin/ui_app_render" "$fresh" 2>/dev/null

set --
for entry in $pictures; do
  committed=${entry%%:*}
  drawn=${entry#*:}
  if [ "$mode" = update ]; then
    cp "$fresh/$drawn" "$root/docs/$committed"
    echo "docs/$committed"
  fi
  set -- "$@" "$root/docs/$committed" "$fresh/$drawn"
done
"$build/bin/picture_diff" "$@"
