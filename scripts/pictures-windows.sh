#!/bin/sh
# The Windows pictures of docs/ (windows-*.png, shown in the README): the
# windows as the dialog manager draws them under Wine, captured by the
# Windows build's pelinor-render.exe on a virtual display of its own.
#
#   scripts/pictures-windows.sh [BUILD-WINDOWS]     default: build-windows/
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-windows}
render=$build/bin/pelinor-render.exe
[ -f "$render" ] || { echo "pictures-windows: no $render (scripts/build-windows.sh first)" >&2; exit 1; }
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
PELINOR_WINE_TEMPLATE=${PELINOR_WINE_TEMPLATE:-$build/wine-prefix} \
  "$root/tests/wine/run-window" wine "$render" "$fresh" >/dev/null
for entry in main-window:main-window-102 about:about-100 select-board:select-board-130 \
  configure:configure-129; do
  cp "$fresh/${entry#*:}.png" "$root/docs/windows-${entry%%:*}.png"
  echo "docs/windows-${entry%%:*}.png"
done
