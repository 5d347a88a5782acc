#!/bin/sh
# What ships for Windows, made from a build's programs: the programs stripped
# (and signed, when a certificate is given) into a folder of their own beside
# the texts, the installer made from that folder, and the portable zip.
#
#   package.sh --arch i686|x86_64 --version V --bin DIR --icon FILE --strip STRIP --out DIR
#              [--sign-cert FILE [--sign-key FILE]]
#
# Leaves OUT/pelinor-setup-V.exe, OUT/pelinor-V-win32.zip (win64 for x86_64)
# and the folder they were made from, OUT/windows-package. The build's own
# programs, which the tests run, stay as they are. The password of the
# certificate, if any, comes from PELINOR_SIGN_PASS (see sign.sh).
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
arch="" version="" bin="" icon="" strip="" out="" cert="" key=""
while [ "$#" -gt 0 ]; do
  [ "$#" -ge 2 ] || { echo "package.sh: $1 needs a value" >&2; exit 2; }
  case $1 in
    --arch) arch=$2 ;;
    --version) version=$2 ;;
    --bin) bin=$2 ;;
    --icon) icon=$2 ;;
    --strip) strip=$2 ;;
    --out) out=$2 ;;
    --sign-cert) cert=$2 ;;
    --sign-key) key=$2 ;;
    *) echo "package.sh: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
case $arch in
  i686) zip_name=pelinor-$version-win32.zip ;;
  x86_64) zip_name=pelinor-$version-win64.zip ;;
  *) echo "package.sh: --arch must be i686 or x86_64" >&2; exit 2 ;;
esac
PELINOR_SIGN_CERT=$cert PELINOR_SIGN_KEY=$key
export PELINOR_SIGN_CERT PELINOR_SIGN_KEY

mkdir -p "$out"
out=$(cd "$out" && pwd)
stage=$out/windows-package
rm -rf "$stage"
mkdir "$stage"
for program in pelinor pelinor-cli pelinor-board; do
  "$strip" -o "$stage/$program.exe" "$bin/$program.exe"
  sh "$here/sign.sh" "$stage/$program.exe"
done
# Notepad of Windows 7 shows a text only with CRLF line ends.
crlf() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }
crlf "$root/README.md" "$stage/README.txt"
crlf "$here/firewall.txt" "$stage/FIREWALL.txt"
crlf "$here/pelinor-prompt.cmd" "$stage/pelinor-prompt.cmd"

installer=$out/pelinor-setup-$version.exe
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DICON="$icon" -DOUTFILE="$installer.partial" \
  -DARCH="$arch" ${cert:+"-DSIGN=$here/sign.sh"} "$here/pelinor.nsi"
mv "$installer.partial" "$installer"

rm -f "$out/$zip_name"
(cd "$stage" && cmake -E tar cf "$out/$zip_name.partial" --format=zip -- \
  pelinor.exe pelinor-cli.exe pelinor-board.exe README.txt FIREWALL.txt)
mv "$out/$zip_name.partial" "$out/$zip_name"
