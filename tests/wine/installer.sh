#!/bin/sh
# The installer as a user runs it silently: it puts the three programs under
# Program Files with a Start menu entry and an entry in the list of installed
# programs; the installed pelinor-cli.exe runs; the uninstaller takes every
# piece of it away again.
#
#   sh installer.sh INSTALLER.exe VERSION     (inside run-isolated, with Wine)
set -eu
installer=$1
version=$2
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
drive=$WINEPREFIX/drive_c
dir="$drive/Program Files/Pelinor"
menu="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Pelinor.lnk"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pelinor'
registered() { wine reg query "$key" /v "$1" </dev/null 2>/dev/null | tr -d '\r' | grep "$1"; }

wine "$installer" /S </dev/null || fail "the installer failed ($?)"
for program in pelinor.exe pelinor-cli.exe pelinor-board.exe uninstall.exe; do
  [ -f "$dir/$program" ] || fail "$program was not installed"
done
[ -f "$menu" ] || fail "no Start menu entry"
registered DisplayVersion | grep -q "$version" || fail "not in the list of installed programs"
registered UninstallString | grep -q 'uninstall.exe' || fail "no uninstall command registered"
out=$(wine "C:\\Program Files\\Pelinor\\pelinor-cli.exe" --version </dev/null | tr -d '\r')
echo "$out" | grep -q "$version" || fail "the installed pelinor-cli.exe gave: $out"

# The uninstaller runs on from a copy of itself once it has started it.
wine "C:\\Program Files\\Pelinor\\uninstall.exe" /S </dev/null || fail "the uninstaller failed ($?)"
tries=0
while [ -e "$dir" ] || [ -e "$menu" ]; do
  tries=$((tries + 1))
  [ "$tries" -lt 300 ] || break
  sleep 0.1
done
[ ! -e "$dir" ] || fail "left behind: $(ls "$dir")"
[ ! -e "$menu" ] || fail "the Start menu entry is left"
if wine reg query "$key" </dev/null >/dev/null 2>&1; then fail "still registered"; fi
echo "installer: installed, ran pelinor-cli $version, uninstalled without a trace"
