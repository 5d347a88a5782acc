#!/bin/sh
# What the Windows programs import, read from their import tables: DLLs that
# are Windows 7's known DLLs alone (the loader takes those from the system
# folder, whatever lies beside the program; any other it looks for in the
# program's folder first), and no function that Windows 8 or later added, or
# that Windows 7 has only with an update.
#
#   sh windows_imports.sh OBJDUMP PROGRAM.exe...
set -eu
[ "$#" -ge 2 ] || { echo "usage: $0 OBJDUMP PROGRAM.exe..." >&2; exit 2; }
objdump=$1
shift
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# HKLM\SYSTEM\CurrentControlSet\Control\Session Manager\KnownDLLs of Windows 7
# SP1 (the same names for 32-bit programs on 64-bit Windows, KnownDlls32),
# and ntdll, which the loader itself maps.
known="advapi32 clbcatq comdlg32 difxapi gdi32 iertutil imagehlp imm32 kernel32 lpk msctf msvcrt
normaliz nsi ntdll ole32 oleaut32 psapi rpcrt4 sechost setupapi shell32 shlwapi urlmon user32
usp10 wininet wldap32 ws2_32"

# Functions Windows 7 SP1 lacks: the Windows that brought each. Not every one
# there is, but those a C++ runtime, a threads library or a program like this
# one reaches for.
cat >"$work/newer" <<'LIST'
SetDefaultDllDirectories 7-with-KB2533623
AddDllDirectory 7-with-KB2533623
RemoveDllDirectory 7-with-KB2533623
GetSystemTimePreciseAsFileTime 8
CreateFile2 8
CopyFile2 8
WaitOnAddress 8
WakeByAddressSingle 8
WakeByAddressAll 8
PrefetchVirtualMemory 8
GetCurrentThreadStackLimits 8
GetThreadInformation 8
SetThreadInformation 8
GetProcessInformation 8
SetProcessInformation 8
GetProcessMitigationPolicy 8
SetProcessMitigationPolicy 8
GetOverlappedResultEx 8
CreateFileMappingFromApp 8
MapViewOfFileFromApp 8
InitializeSynchronizationBarrier 8
EnterSynchronizationBarrier 8
DeleteSynchronizationBarrier 8
GetFirmwareType 8
GetPackageFamilyName 8
GetPackageFullName 8
GetPackagePath 8
GetCurrentPackageId 8
GetCurrentPackageFullName 8
GetCurrentPackageFamilyName 8
GetCurrentApplicationUserModelId 8
GetDynamicTimeZoneInformationEffectiveYears 8
EnumDynamicTimeZoneInformation 8
EventSetInformation 8
GetAddrInfoExCancel 8
GetAddrInfoExOverlappedResult 8
GetPointerInfo 8
GetPointerType 8
EnableMouseInPointer 8
IsMouseInPointerEnabled 8
InjectTouchInput 8
SetCoalescableTimer 8
SetDisplayAutoRotationPreferences 8
GetDisplayAutoRotationPreferences 8
IsImmersiveProcess 8
RoInitialize 8
WindowsCreateString 8
DiscardVirtualMemory 8.1
OfferVirtualMemory 8.1
ReclaimVirtualMemory 8.1
GetDpiForMonitor 8.1
SetProcessDpiAwareness 8.1
GetProcessDpiAwareness 8.1
LogicalToPhysicalPointForPerMonitorDPI 8.1
PhysicalToLogicalPointForPerMonitorDPI 8.1
SetThreadDescription 10
GetThreadDescription 10
GetDpiForWindow 10
GetDpiForSystem 10
GetSystemMetricsForDpi 10
AdjustWindowRectExForDpi 10
SystemParametersInfoForDpi 10
EnableNonClientDpiScaling 10
SetProcessDpiAwarenessContext 10
SetThreadDpiAwarenessContext 10
GetThreadDpiAwarenessContext 10
GetWindowDpiAwarenessContext 10
AreDpiAwarenessContextsEqual 10
GetAwarenessFromDpiAwarenessContext 10
IsValidDpiAwarenessContext 10
SetDialogDpiChangeBehavior 10
SetDialogControlDpiChangeBehavior 10
QueryInterruptTime 10
QueryInterruptTimePrecise 10
QueryUnbiasedInterruptTimePrecise 10
GetSystemTimeAdjustmentPrecise 10
IsWow64Process2 10
CreatePseudoConsole 10
ResizePseudoConsole 10
ClosePseudoConsole 10
GetSystemCpuSetInformation 10
SetThreadSelectedCpuSets 10
VirtualAlloc2 10
MapViewOfFile3 10
CreateFileMapping2 10
AppPolicyGetProcessTerminationMethod 10
CompareObjectHandles 10
ProcessSocketNotifications 10
GetTempPath2W 11
GetTempPath2A 11
GetFileInformationByName 11
GetMachineTypeAttributes 11
LIST

failed=""
for program in "$@"; do
  name=$(basename "$program")
  "$objdump" -p "$program" | awk '
    /^\tDLL Name: / { dll = tolower($3); sub(/\.dll$/, "", dll); print dll, "-"; next }
    /^[^\t]/ { dll = "" }
    /^\t[0-9a-f]+\t +[0-9]+ +[^ ]+$/ && dll != "" { print dll, $NF }
  ' >"$work/$name.imports"
  grep -q "^kernel32 [^-]" "$work/$name.imports" ||
    { echo "FAIL: $name: no import from kernel32 read; is it a Windows program?" >&2; failed=1; continue; }
  for dll in $(cut -d' ' -f1 "$work/$name.imports" | sort -u); do
    case " $(echo $known) " in
      *" $dll "*) ;;
      *) echo "FAIL: $name imports $dll.dll, not a known DLL of Windows 7: a DLL of that name beside the program would be loaded instead" >&2
         failed=1 ;;
    esac
  done
  while read -r function since; do
    if grep -q " $function\$" "$work/$name.imports"; then
      echo "FAIL: $name imports $function ($(grep " $function\$" "$work/$name.imports" | cut -d' ' -f1).dll), which Windows $since has, not Windows 7 SP1" >&2
      failed=1
    fi
  done <"$work/newer"
  echo "$name: $(grep -vc ' -$' "$work/$name.imports") functions from $(cut -d' ' -f1 "$work/$name.imports" | sort -u | tr '\n' ' ')"
done
[ -z "$failed" ] || exit 1
echo "imports: within Windows 7 SP1, from its known DLLs alone"
