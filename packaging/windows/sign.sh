#!/bin/sh
# Signs one Windows program in place with osslsigncode (Authenticode, SHA-256),
# when a certificate is given; otherwise leaves it as it is. makensis calls it
# for the uninstaller and the installer, package.sh for the programs.
#
#   sign.sh FILE
#   PELINOR_SIGN_CERT    a .pfx or .p12 file, or a certificate (PEM or DER)
#   PELINOR_SIGN_KEY     the private key of that certificate, unless in the .pfx
#   PELINOR_SIGN_PASS    the password of the .pfx or the key, if it has one;
#                        given to osslsigncode on a pipe, never as an argument
#   PELINOR_SIGN_TIMESTAMP  an RFC 3161 time-stamping server's URL, so that the
#                        signature outlives the certificate
set -eu
file=$1
[ -n "${PELINOR_SIGN_CERT:-}" ] || exit 0
command -v osslsigncode >/dev/null 2>&1 ||
  { echo "sign.sh: osslsigncode is needed to sign $file" >&2; exit 1; }
case $PELINOR_SIGN_CERT in
  *.pfx | *.p12) set -- -pkcs12 "$PELINOR_SIGN_CERT" ;;
  *)
    [ -n "${PELINOR_SIGN_KEY:-}" ] ||
      { echo "sign.sh: PELINOR_SIGN_CERT is no .pfx: PELINOR_SIGN_KEY must name its key" >&2; exit 1; }
    set -- -certs "$PELINOR_SIGN_CERT" -key "$PELINOR_SIGN_KEY"
    ;;
esac
[ -z "${PELINOR_SIGN_TIMESTAMP:-}" ] || set -- "$@" -ts "$PELINOR_SIGN_TIMESTAMP"
signed="$file.signing"
rm -f "$signed"
trap 'rm -f "$signed"' EXIT
if [ -n "${PELINOR_SIGN_PASS:-}" ]; then
  printf '%s' "$PELINOR_SIGN_PASS" |
    osslsigncode sign "$@" -readpass /dev/stdin -n Pelinor -h sha256 -in "$file" -out "$signed" >/dev/null
else
  osslsigncode sign "$@" -n Pelinor -h sha256 -in "$file" -out "$signed" </dev/null >/dev/null
fi
mv "$signed" "$file"
