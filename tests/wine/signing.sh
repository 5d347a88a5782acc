#!/bin/sh
# Signing as a release would do it, with a throwaway certificate made here
# (nothing secret is kept anywhere): the programs, the installer and the zip
# packaged again and signed, a .pfx with a password and a PEM certificate with
# its key; every signature verified against that certificate, the uninstaller's
# too, once the signed installer has written it under Wine.
#
#   sh signing.sh RUN_WINDOW PACKAGE.SH PACKAGE-ARGS...
set -eu
run_window=$1 package=$2
shift 2
. "$(dirname "$0")/../support/script_lib.sh"
work=$WORK
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Pelinor throwaway test signer" \
  -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=digitalSignature" \
  -keyout "$work/key.pem" -out "$work/cert.pem" 2>/dev/null
pass=$(openssl rand -hex 16)
openssl pkcs12 -export -in "$work/cert.pem" -inkey "$work/key.pem" -out "$work/signer.pfx" \
  -passout "pass:$pass"
verify() {
  osslsigncode verify -CAfile "$work/cert.pem" -in "$1" >"$work/verify.log" 2>&1 ||
    fail "$(basename "$1") is not signed by the test certificate: $(tail -n 3 "$work/verify.log")"
}

PELINOR_SIGN_PASS=$pass sh "$package" "$@" --out "$work/pfx" --sign-cert "$work/signer.pfx"
(cd "$work/pfx" && mkdir zip && cd zip && cmake -E tar xf ../pelinor-*.zip)
for program in "$work"/pfx/windows-package/*.exe "$work"/pfx/zip/*.exe "$work"/pfx/pelinor-setup-*.exe; do
  verify "$program"
done
PELINOR_SIGN_PASS="" sh "$package" "$@" --out "$work/pem" --sign-cert "$work/cert.pem" \
  --sign-key "$work/key.pem"
verify "$work/pem/windows-package/pelinor-cli.exe"
verify "$(ls "$work"/pem/pelinor-setup-*.exe)"

# The signed installer still runs (its own check of itself passes) and
# writes the uninstaller as it was signed.
installer=$(ls "$work"/pfx/pelinor-setup-*.exe)
status=0
"$run_window" sh -c 'wine "$1" /S "/D=C:\Signed" </dev/null 2>/dev/null &&
  cp "$WINEPREFIX/drive_c/Signed/uninstall.exe" "$2"' sh "$installer" "$work/uninstall.exe" || status=$?
[ "$status" -ne 77 ] || exit 77
[ "$status" -eq 0 ] || fail "the signed installer did not install ($status)"
verify "$work/uninstall.exe"
echo "signing: programs, zip, installer and uninstaller signed and verified (.pfx with a password, PEM with a key)"
