#!/bin/sh
# A Windows program inside run-isolated binds a UDP port: the namespace's
# socket table shows it, the host's does not. Had the program reached a
# wineserver outside the namespace, its socket would be on the host. The
# namespace has one wineserver, its folder in the namespace's private tmpfs;
# and the process `wine` started is the program itself (not start.exe, which
# the 32-bit loader puts before a 64-bit program), so Ctrl+C reaches it.
#
#   sh wine_namespace.sh BIND_PROBE.exe RUN_ISOLATED
set -eu
probe=$1
isolate=$2
work=$(mktemp -d)
trap 'touch "$work/done"; wait 2>/dev/null || true; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}
"$(dirname "$0")/ensure-prefix"
port=$((40000 + $$ % 20000))
on_host() { ss -Hnua "sport = :$port" 2>/dev/null; }
[ -z "$(on_host)" ] || { echo "SKIPPED: UDP port $port is in use on the host" >&2; exit 77; }

status=0
"$isolate" sh -c '
  wine "$1" "$2" "$3/ready" "$3/done" 2>"$3/probe.err" &
  probe=$!
  tries=0
  until [ -e "$3/ready" ]; do
    tries=$((tries + 1)); [ "$tries" -lt 400 ] || exit 3
    sleep 0.05
  done
  ss -Hnua "sport = :$2" >"$3/inside"
  tr "\0" "\n" <"/proc/$probe/cmdline" | head -n 1 >"$3/started"
  echo "/tmp/.wine-$(id -u)/" >"$3/private"
  : >"$3/servers"
  for process in /proc/[0-9]*; do
    case $(readlink "$process/exe" 2>/dev/null) in */wineserver*) ;; *) continue ;; esac
    found=""
    for fd in "$process"/fd/*; do
      case $(readlink "$fd" 2>/dev/null) in */server-*/lock) found=$(readlink "$fd") ;; esac
    done
    echo "${found%/lock}" >>"$3/servers"
  done
  touch "$3/listed"
  wait
' sh "$probe" "$port" "$work" &
runner=$!
tries=0
until [ -e "$work/listed" ]; do
  tries=$((tries + 1))
  if [ "$tries" -ge 600 ] || ! kill -0 "$runner" 2>/dev/null; then
    wait "$runner" || status=$?
    [ "$status" -ne 125 ] || { echo "SKIPPED: no private network namespace" >&2; exit 77; }
    fail "the probe did not bind (status $status): $(cat "$work/probe.err" 2>/dev/null)"
  fi
  sleep 0.05
done
host=$(on_host)
touch "$work/done"
wait "$runner" || fail "the namespace's run failed"
grep -q ":$port " "$work/inside" || fail "the namespace does not show the probe's port $port"
[ -z "$host" ] || fail "the host shows the Windows program's socket: $host"
case $(cat "$work/started") in
  *bind_probe.exe) ;;
  *) fail "wine started $(cat "$work/started"), not the program itself" ;;
esac
[ "$(wc -l <"$work/servers")" -eq 1 ] ||
  fail "not one wineserver in the namespace: $(tr '\n' ' ' <"$work/servers")"
case $(cat "$work/servers") in
  "$(cat "$work/private")"*) ;;
  *) fail "the wineserver's folder '$(cat "$work/servers")' is outside the namespace's $(cat "$work/private")" ;;
esac
echo "wine namespace: port $port bound inside only, by the program itself; its wineserver in $(cat "$work/servers")"
