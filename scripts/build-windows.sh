#!/bin/sh
# Cross-builds the Windows programs with mingw-w64, statically linked so that
# they run on a bare Windows from 7 on: pelinor.exe (the window), pelinor-cli.exe
# and pelinor-board.exe into DIR/bin (as built, for the tests), and what ships,
# made from stripped copies of them: the installer DIR/pelinor-setup-VERSION.exe
# and the portable DIR/pelinor-VERSION-win32.zip (-win64 for x86_64). 32-bit
# (i686, what ships) unless --arch says otherwise. Installs what is missing first.
#
#   scripts/build-windows.sh [--arch i686|x86_64] [DIR]
#                                      default DIR: build-windows (i686),
#                                      build-windows-x86_64 (x86_64)
#   PELINOR_LINUX_BIN=build/bin        also set up the runs against a Linux build (scripts/test.sh)
#   PELINOR_JOBS=N                     parallel compile jobs (default: all cores)
#   PELINOR_SIGN_CERT=FILE             sign the programs, the uninstaller and the installer
#                                      (osslsigncode): a .pfx, or a certificate with
#   PELINOR_SIGN_KEY=FILE              its private key
#   PELINOR_SIGN_PASS=...              the password of the .pfx or the key, read when the
#                                      build runs and never stored
#   PELINOR_SIGN_TIMESTAMP=URL         an RFC 3161 time-stamping server, so that the
#                                      signatures outlive the certificate
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
arch=${PELINOR_WINDOWS_ARCH:-i686}
if [ "${1:-}" = "--arch" ]; then
  [ "$#" -ge 2 ] || { echo "build-windows: --arch needs i686 or x86_64" >&2; exit 2; }
  arch=$2
  shift 2
fi
case $arch in
  i686) default_dir=$root/build-windows ;;
  x86_64) default_dir=$root/build-windows-x86_64 ;;
  *) echo "build-windows: unknown architecture '$arch' (i686 or x86_64)" >&2; exit 2 ;;
esac
dir=${1:-$default_dir}
"$root/scripts/install-deps.sh" "$root/scripts/windows-packages.txt"
linux_bin=""
if [ -n "${PELINOR_LINUX_BIN:-}" ]; then
  linux_bin=$(cd "$PELINOR_LINUX_BIN" && pwd)
fi
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-$arch.cmake" \
  -DCMAKE_BUILD_TYPE=Release -DPELINOR_WERROR=ON -DPELINOR_BUILD_UI=ON -DPELINOR_LINUX_BIN="$linux_bin" \
  -DPELINOR_SIGN_CERT="${PELINOR_SIGN_CERT:-}" -DPELINOR_SIGN_KEY="${PELINOR_SIGN_KEY:-}"
cmake --build "$dir" -j "${PELINOR_JOBS:-$(nproc)}"
for program in pelinor pelinor-cli pelinor-board; do
  [ -f "$dir/bin/$program.exe" ] || { echo "build-windows: $program.exe was not built" >&2; exit 1; }
done
installer=$(ls "$dir"/pelinor-setup-*.exe 2>/dev/null | head -n 1)
[ -n "$installer" ] || { echo "build-windows: the installer was not built" >&2; exit 1; }
zip=$(ls "$dir"/pelinor-*-win*.zip 2>/dev/null | head -n 1)
[ -n "$zip" ] || { echo "build-windows: the zip was not built" >&2; exit 1; }
dir=$(cd "$dir" && pwd)
echo "build-windows: $dir/bin/pelinor.exe, pelinor-cli.exe and pelinor-board.exe"
echo "build-windows: $dir/$(basename "$installer")"
echo "build-windows: $dir/$(basename "$zip")"
[ -z "${PELINOR_SIGN_CERT:-}" ] || echo "build-windows: signed with $PELINOR_SIGN_CERT"
