#!/bin/sh
# The installer as a workstation's administrator runs it silently, in the
# registry view and Program Files of its own architecture (a 32-bit installer
# on a 64-bit Windows: "Program Files (x86)" and the 32-bit view):
# - a plain install: the window and the CLI, the Start menu entries (the
#   command prompt finds pelinor-cli), the firewall rules seen in netsh's
#   arguments, the uninstall entry with its size; no stand-in boards, PATH
#   untouched;
# - again with /BOARDS /ADDTOPATH: the boards, the folder once in PATH;
# - while a program of the folder runs, the installer and the uninstaller end
#   with a non-zero status and change nothing;
# - a PATH longer than the installer can hold is never written back;
# - the uninstaller takes every piece away again, its rules and PATH entry too.
#
#   sh installer.sh INSTALLER.exe VERSION i686|x86_64   (inside run-isolated, with Wine)
set -eu
installer=$1
version=$2
case $3 in
  i686) view=/reg:32 ;;
  *) view=/reg:64 ;;
esac
. "$(dirname "$0")/../support/script_lib.sh"
work=$WORK
wine_reg() { wine reg "$@" </dev/null 2>/dev/null | tr -d '\r'; }
# The value of NAME under KEY, as reg prints it ("NAME  TYPE  VALUE").
value() { wine_reg query "$1" /v "$2" "$view" | sed -n "s/^ *$2 *REG_[A-Z_]* *//Ip"; }
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Pelinor'
environment='HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\Environment'
windir="$(value 'HKLM\Software\Microsoft\Windows\CurrentVersion' ProgramFilesDir)\\Pelinor"
dir=$(winepath -u "$windir" 2>/dev/null)
[ -n "$windir" ] && [ -n "$dir" ] || fail "no Program Files folder in the view $view"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Pelinor"

# Runs the installer or a batch line with netsh's arguments traced into FILE.
traced() {
  trace=$1
  shift
  WINEDEBUG=-all,fixme+netsh wine "$@" </dev/null 2>"$trace"
}
# netsh's arguments, one call a line, as Wine prints them: L"advfirewall" ...
netsh_calls() { sed -n 's/.*fixme:netsh:wmain stub: L"[^"]*netsh.exe" //p' "$1" | tr -d '\r'; }
escaped() { printf '%s' "$1" | sed 's/\\/\\\\/g'; }
rule() {  # add|delete NAME PROGRAM
  printf 'L"advfirewall" L"firewall" L"%s" L"rule" L"name=%s"' "$1" "$2"
  [ "$1" = delete ] || printf ' L"dir=in" L"action=allow"'
  printf ' L"program=%s"' "$(escaped "$windir\\$3")"
  [ "$1" = delete ] || printf ' L"protocol=UDP" L"profile=any" L"enable=yes"'
  printf '\n'
}
# Everything an install may change: the folder, the menu, the entry, PATH.
snapshot() {
  { ls -l --time-style=full-iso "$dir" "$menu" 2>&1
    wine_reg query "$key" "$view"
    value "$environment" Path; } >"$1"
}
# The uninstaller in place (_?=), so that its status is its own: run as a
# user runs it, it copies itself away, starts the copy and ends at once.
in_place_uninstall() {
  printf '@"%s\\uninstall.exe" /S _?=%s\r\n@exit /b %%ERRORLEVEL%%\r\n' "$windir" "$windir" \
    >"$work/uninstall-here.cmd"
  wine cmd /c "$(winepath -w "$work/uninstall-here.cmd")" </dev/null 2>/dev/null
}

# A plain install.
path_before=$(value "$environment" Path)
traced "$work/install.trace" "$installer" /S || fail "the installer failed ($?)"
for program in pelinor.exe pelinor-cli.exe uninstall.exe README.txt FIREWALL.txt; do
  [ -f "$dir/$program" ] || fail "$program was not installed in $dir"
done
[ ! -e "$dir/pelinor-board.exe" ] || fail "the stand-in boards were installed without being chosen"
{ rule delete Pelinor pelinor.exe
  rule add Pelinor pelinor.exe
  rule delete "Pelinor command line" pelinor-cli.exe
  rule add "Pelinor command line" pelinor-cli.exe; } >"$work/install.want"
netsh_calls "$work/install.trace" >"$work/install.got"
diff "$work/install.want" "$work/install.got" >&2 || fail "the firewall rules the installer asked for (above)"
[ -f "$menu/Pelinor.lnk" ] || fail "no Start menu entry for the window"
prompt="$menu/Pelinor command prompt.lnk"
[ -f "$prompt" ] || fail "no Start menu entry \"Pelinor command prompt\""
arguments="/k \"\"$windir\\pelinor-prompt.cmd\"\""
tr -d '\000' <"$prompt" | grep -qF "$arguments" || fail "the command prompt does not run $arguments"
# The shortcut's command line, typed into a console elsewhere, with /c so that
# it ends: the console it opens finds pelinor-cli.
# (One line: Wine's cmd reads no second one from a pipe. Its prompt comes
# before the output.)
out=$(printf 'cmd /c ""%s\\pelinor-prompt.cmd""\r\n' "$windir" | wine cmd 2>/dev/null | tr -d '\r')
printf '%s\n' "$out" | grep -q "pelinor-cli $version\$" || fail "the command prompt gave: $out"
[ "$(value "$key" DisplayVersion)" = "$version" ] || fail "not in the list of installed programs"
value "$key" UninstallString | grep -q 'uninstall.exe' || fail "no uninstall command registered"
[ "$(value "$key" HelpLink)" = "$windir\\README.txt" ] || fail "help link: $(value "$key" HelpLink)"
size=$(($(value "$key" EstimatedSize)))
bytes=$(cat "$dir"/* | wc -c)
[ $((bytes / 1024 - size)) -le 1 ] && [ $((size - bytes / 1024)) -le 1 ] ||
  fail "EstimatedSize $size KB, the folder holds $((bytes / 1024)) KB"
[ "$(value "$environment" Path)" = "$path_before" ] || fail "a plain install changed PATH"
out=$(wine "$windir\\pelinor-cli.exe" --version </dev/null | tr -d '\r')
[ "$out" = "pelinor-cli $version" ] || fail "the installed pelinor-cli.exe gave: $out"

# The components that are off by default, chosen on the command line, twice.
for round in 1 2; do
  wine "$installer" /S /BOARDS /ADDTOPATH </dev/null 2>/dev/null || fail "install $round with /BOARDS /ADDTOPATH failed"
done
[ -f "$dir/pelinor-board.exe" ] || fail "/BOARDS installed no stand-in boards"
[ "$(value "$environment" Path)" = "$path_before;$windir" ] ||
  fail "/ADDTOPATH: PATH is $(value "$environment" Path)"

# While a program of the folder runs, nothing is touched.
rm -f "$work/ready"
wine "$windir\\pelinor-board.exe" --ready-file "$(winepath -w "$work")\\ready" </dev/null 2>"$work/board.log" &
board=$!
started "$board"
wait_for_file "$work/ready" 10 ||
  fail "the installed pelinor-board.exe did not start: $(cat "$work/board.log")"
# The installed programs work together: the command line finds the installed
# stand-in board, configures it and sees the new address in a search.
wine "$windir\\pelinor-cli.exe" configure --mac 02:00:00:00:00:01 --ip 198.18.0.77 \
  --mask 255.255.255.0 --verify </dev/null >"$work/configure.out" 2>"$work/configure.err" ||
  fail "the installed pelinor-cli.exe did not configure the installed board: $(cat "$work/configure.err")"
grep -q "Board at MAC addr: 02:00:00:00:00:01 reconfigured" "$work/configure.out" &&
  grep -q "Verified: board 02:00:00:00:00:01 shows IP address 198.18.0.77" "$work/configure.out" ||
  fail "the installed programs did not configure a board: $(cat "$work/configure.out")"
snapshot "$work/before"
status=0
traced "$work/running.trace" "$installer" /S || status=$?
[ "$status" -ne 0 ] || fail "the installer ended with 0 while pelinor-board.exe ran"
status=0
in_place_uninstall || status=$?
[ "$status" -ne 0 ] || fail "the uninstaller ended with 0 while pelinor-board.exe ran"
snapshot "$work/after"
diff "$work/before" "$work/after" >&2 || fail "changed while pelinor-board.exe ran (above)"
[ -z "$(netsh_calls "$work/running.trace")" ] || fail "firewall rules touched while a program ran"
kill "$board"
wait "$board" 2>/dev/null || true

# A PATH too long to read whole, or to hold once the folder is added, stays
# exactly as it was (the installer's strings hold 1024 characters).
for length in 1000 1500; do
  long=$(printf '%s' "$path_before;C:\\$(printf "%${length}s" | tr ' ' 'x')" | cut -c "1-$length")
  wine_reg add "$environment" /v Path /t REG_EXPAND_SZ /d "$long" /f >/dev/null
  wine "$installer" /S /ADDTOPATH </dev/null 2>/dev/null || fail "install with a PATH of $length characters failed"
  [ "$(value "$environment" Path)" = "$long" ] || fail "a PATH of $length characters was rewritten"
done
wine_reg add "$environment" /v Path /t REG_EXPAND_SZ /d "$path_before;$windir" /f >/dev/null

# The uninstaller runs on from a copy of itself once it has started it.
traced "$work/uninstall.trace" "$windir\\uninstall.exe" /S || fail "the uninstaller failed ($?)"
registered() { wine reg query "$key" "$view" </dev/null >/dev/null 2>&1; }
uninstalled() { [ ! -e "$dir" ] && [ ! -e "$menu" ] && ! registered; }
wait_until 10 uninstalled || true
[ ! -e "$dir" ] || fail "left behind: $(ls "$dir")"
[ ! -e "$menu" ] || fail "the Start menu entries are left"
! registered || fail "still registered"
{ rule delete Pelinor pelinor.exe
  rule delete "Pelinor command line" pelinor-cli.exe; } >"$work/uninstall.want"
# The copy's trace goes where the first uninstaller's went.
netsh_calls "$work/uninstall.trace" >"$work/uninstall.got"
diff "$work/uninstall.want" "$work/uninstall.got" >&2 || fail "the firewall rules the uninstaller removed (above)"
[ "$(value "$environment" Path)" = "$path_before" ] || fail "the uninstaller left PATH as $(value "$environment" Path)"
echo "installer: installed with the firewall rules, the command prompt and its size; boards and PATH only when chosen; nothing touched while a program ran; uninstalled without a trace"
