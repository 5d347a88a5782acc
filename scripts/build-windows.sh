#!/bin/sh
# Cross-builds the Windows programs with mingw-w64, statically linked so that
# they run on a bare Windows 10 or 11: pelinor.exe (the window), pelinor-cli.exe
# and pelinor-board.exe into DIR/bin, and their installer
# DIR/pelinor-setup-VERSION.exe. Installs what is missing first.
#
#   scripts/build-windows.sh [DIR]     default DIR: build-windows
#   PELINOR_LINUX_BIN=build/bin        also set up the runs against a Linux build (scripts/test.sh)
#   PELINOR_JOBS=N                     parallel compile jobs (default: all cores)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build-windows}
"$root/scripts/install-deps.sh" "$root/scripts/windows-packages.txt"
linux_bin=""
if [ -n "${PELINOR_LINUX_BIN:-}" ]; then
  linux_bin=$(cd "$PELINOR_LINUX_BIN" && pwd)
fi
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DPELINOR_WERROR=ON -DPELINOR_LINUX_BIN="$linux_bin"
cmake --build "$dir" -j "${PELINOR_JOBS:-$(nproc)}"
for program in pelinor pelinor-cli pelinor-board; do
  [ -f "$dir/bin/$program.exe" ] || { echo "build-windows: $program.exe was not built" >&2; exit 1; }
done
installer=$(ls "$dir"/pelinor-setup-*.exe 2>/dev/null | head -n 1)
[ -n "$installer" ] || { echo "build-windows: the installer was not built" >&2; exit 1; }
echo "build-windows: $(cd "$dir/bin" && pwd)/pelinor.exe, pelinor-cli.exe and pelinor-board.exe"
echo "build-windows: $(cd "$(dirname "$installer")" && pwd)/$(basename "$installer")"
