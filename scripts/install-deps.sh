#!/bin/sh
# Installs the Debian packages of the given lists that are missing (default:
# scripts/debian-packages.txt; scripts/windows-packages.txt for the Windows
# build). Uses sudo when not run as root.
#
#   scripts/install-deps.sh [LIST...]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
[ "$#" -eq 0 ] && set -- "$here/debian-packages.txt"
packages=$(cat "$@" | grep -v '^#' | grep -v '^$')
missing=""
for p in $packages; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
echo "Installing:$missing" >&2
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
# A package of another architecture (wine32:i386) needs that architecture
# known to dpkg before apt can see it.
for arch in $(printf '%s\n' $missing | sed -n 's/^[^:]*:\(.*\)$/\1/p' | sort -u); do
  if [ "$arch" != "$(dpkg --print-architecture)" ] &&
    ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
    $sudo dpkg --add-architecture "$arch"
  fi
done
$sudo apt-get update -qq
# shellcheck disable=SC2086
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
