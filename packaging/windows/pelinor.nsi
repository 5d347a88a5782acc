; The Windows installer for a workstation: the window and the command line
; under Program Files, inbound firewall rules for both, the Start menu entries
; "Pelinor" and "Pelinor command prompt", the stand-in boards and a PATH entry
; as components that are off by default, an uninstaller, and the entry in
; Windows' list of installed programs. package.sh runs makensis with:
;   /DVERSION=1.0.0.1 /DSTAGE=<folder of the stripped programs and texts>
;   /DICON=<pelinor.ico> /DOUTFILE=<installer> /DARCH=i686|x86_64
;   /DSIGN=<sign.sh, which signs the file it is given>   (only when signing)
; A 32-bit installer for the 32-bit programs (what ships): Program Files of
; the 32-bit view on a 64-bit Windows. For the 64-bit build a 64-bit one, which
; writes the 64-bit registry view and the 64-bit Program Files.
;
; Silently (/S) the components are chosen on the command line: /BOARDS adds
; the stand-in boards, /ADDTOPATH the folder to the system PATH.
!ifndef ARCH
  !define ARCH i686
!endif
!if "${ARCH}" == "x86_64"
  Target amd64-unicode
  !define PROGRAM_FILES "$PROGRAMFILES64"
!else
  Target x86-unicode
  !define PROGRAM_FILES "$PROGRAMFILES"
!endif
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!ifndef VERSION
  !error "VERSION is not defined"
!endif
!ifndef STAGE
  !error "STAGE is not defined"
!endif
!ifndef ICON
  !error "ICON is not defined"
!endif
!ifndef OUTFILE
  !define OUTFILE "pelinor-setup-${VERSION}.exe"
!endif
; The uninstaller is signed before it goes into the installer, so that the
; one written on the user's disk carries its signature; then the installer.
!ifdef SIGN
  !uninstfinalize 'sh "${SIGN}" "%1"' = 0
  !finalize 'sh "${SIGN}" "%1"' = 0
!endif

!include LogicLib.nsh
!include FileFunc.nsh
!include Sections.nsh
!include WinMessages.nsh
!include MUI2.nsh

!define APP "Pelinor"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Pelinor"
!define ENVIRONMENT_KEY "SYSTEM\CurrentControlSet\Control\Session Manager\Environment"
!define MENU "$SMPROGRAMS\${APP}"
!define NETSH '"$SYSDIR\netsh.exe" advfirewall firewall'
!define RULE_WINDOW "Pelinor"
!define RULE_CLI "Pelinor command line"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
InstallDir "${PROGRAM_FILES}\${APP}"
InstallDirRegKey HKLM "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails show
ShowUninstDetails show

VIProductVersion "${VERSION}"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "FileDescription" "${APP} installer"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "The Pelinor developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_COMPONENTSPAGE_SMALLDESC
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Var boardsChosen  ; the boards' tick as it was, to warn when it is set

; A program that is running cannot be opened for writing (Windows and Wine
; alike), and replacing or deleting it would fail half way: the install would
; be half old and half new, the uninstall would drop the entry of a folder
; that is still there. So neither touches anything while one runs. Opened with
; "a", which neither creates nor truncates a file that is there.
!macro NOTE_IF_RUNNING FILE
  ${If} ${FileExists} "$INSTDIR\${FILE}"
    ClearErrors
    FileOpen $R0 "$INSTDIR\${FILE}" a
    ${If} ${Errors}
      StrCpy $R1 "$R1$\r$\n    ${FILE}"
    ${Else}
      FileClose $R0
    ${EndIf}
  ${EndIf}
!macroend

!macro REFUSE_WHILE_RUNNING un
Function ${un}RefuseWhileRunning
  Push $R0
  Push $R1
  retry:
  StrCpy $R1 ""
  !insertmacro NOTE_IF_RUNNING "pelinor.exe"
  !insertmacro NOTE_IF_RUNNING "pelinor-cli.exe"
  !insertmacro NOTE_IF_RUNNING "pelinor-board.exe"
  ${If} $R1 != ""
    MessageBox MB_RETRYCANCEL|MB_ICONEXCLAMATION \
      "These programs of $INSTDIR are running or cannot be replaced:$R1$\r$\n$\r$\nClose them, then choose Retry. Nothing has been changed yet." \
      /SD IDCANCEL IDRETRY retry
    DetailPrint "Pelinor programs are running in $INSTDIR:$R1"
    DetailPrint "Nothing was changed."
    Pop $R1
    Pop $R0
    Abort "Pelinor programs are running in $INSTDIR: nothing was changed."
  ${EndIf}
  Pop $R1
  Pop $R0
FunctionEnd
!macroend
!insertmacro REFUSE_WHILE_RUNNING ""
!insertmacro REFUSE_WHILE_RUNNING "un."

; The firewall lets the boards' answers in only for a moment after a broadcast,
; and on a network it calls Public not at all: an inbound rule for every
; profile. An older rule of the same name and program goes first, so that
; installing again leaves one rule, not two.
!macro DELETE_RULE NAME PROGRAM
  nsExec::Exec '${NETSH} delete rule name="${NAME}" program="$INSTDIR\${PROGRAM}"'
  Pop $0
!macroend

!macro ALLOW_INBOUND NAME PROGRAM
  !insertmacro DELETE_RULE "${NAME}" "${PROGRAM}"
  nsExec::Exec '${NETSH} add rule name="${NAME}" dir=in action=allow program="$INSTDIR\${PROGRAM}" protocol=UDP profile=any enable=yes'
  Pop $0
  ${If} $0 == "0"
    DetailPrint 'Firewall: inbound UDP allowed for ${PROGRAM} (rule "${NAME}")'
  ${Else}
    DetailPrint 'Firewall: the rule "${NAME}" for ${PROGRAM} could not be added ($0): see FIREWALL.txt'
  ${EndIf}
!macroend

; The system PATH without the entries naming $INSTDIR (with or without a
; final backslash, in any case), every other entry kept as it was, empty ones
; included. In: $R0 the PATH. Out: $R2.
!macro PATH_WITHOUT_FOLDER un
Function ${un}PathWithoutFolder
  Push $R3
  Push $R4
  Push $R5
  Push $R6
  StrCpy $R2 ""
  StrCpy $R3 $R0
  StrCpy $R6 ""  ; "1" once an entry has been kept
  ${If} $R3 == ""
    Goto done
  ${EndIf}
  next_entry:
    StrCpy $R4 0
    find_end:
      StrCpy $R5 $R3 1 $R4
      ${If} $R5 != ";"
      ${AndIf} $R5 != ""
        IntOp $R4 $R4 + 1
        Goto find_end
      ${EndIf}
    StrCpy $R5 $R3 $R4  ; the entry
    ${If} $R5 != "$INSTDIR"
    ${AndIf} $R5 != "$INSTDIR\"
      ${If} $R6 == "1"
        StrCpy $R2 "$R2;$R5"
      ${Else}
        StrCpy $R2 "$R5"
        StrCpy $R6 "1"
      ${EndIf}
    ${EndIf}
    StrCpy $R5 $R3 1 $R4
    ${If} $R5 == ";"
      IntOp $R4 $R4 + 1
      StrCpy $R3 $R3 "" $R4
      Goto next_entry
    ${EndIf}
  done:
  Pop $R6
  Pop $R5
  Pop $R4
  Pop $R3
FunctionEnd
!macroend
!insertmacro PATH_WITHOUT_FOLDER ""
!insertmacro PATH_WITHOUT_FOLDER "un."

; Reads the system PATH into $R0. An NSIS string holds at most
; ${NSIS_MAX_STRLEN} characters, and a longer value reads as nothing: such a
; PATH is never written back, however short what was read (error flag set).
!macro READ_PATH
  ClearErrors
  ReadRegStr $R0 HKLM "${ENVIRONMENT_KEY}" "Path"
!macroend

!macro PATH_TOO_LONG what
  DetailPrint "The system PATH is longer than this installer can edit (${NSIS_MAX_STRLEN} characters):"
  DetailPrint "it was left as it is. ${what}"
  MessageBox MB_OK|MB_ICONINFORMATION \
    "The system PATH is longer than this installer can edit safely, so it was left as it is.$\r$\n$\r$\n${what}" /SD IDOK
!macroend

!macro WRITE_PATH
  WriteRegExpandStr HKLM "${ENVIRONMENT_KEY}" "Path" "$R2"
  SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
!macroend

; Takes $INSTDIR out of the system PATH when an install put it there.
!macro REMOVE_FROM_PATH un
Function ${un}RemoveFromPath
  ReadRegDWORD $0 HKLM "${UNINSTALL_KEY}" "PathAdded"
  ${If} $0 != 1
    Return
  ${EndIf}
  !insertmacro READ_PATH
  ${If} ${Errors}
    !insertmacro PATH_TOO_LONG "Remove $INSTDIR from it by hand (System, Advanced system settings, Environment Variables)."
    Return
  ${EndIf}
  Call ${un}PathWithoutFolder
  ${If} $R2 != $R0
    !insertmacro WRITE_PATH
    DetailPrint "Removed $INSTDIR from the system PATH"
  ${EndIf}
  DeleteRegValue HKLM "${UNINSTALL_KEY}" "PathAdded"
FunctionEnd
!macroend
!insertmacro REMOVE_FROM_PATH ""
!insertmacro REMOVE_FROM_PATH "un."

Section "-Refuse while running"
  Call RefuseWhileRunning
SectionEnd

Section "Pelinor" SecMain
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "${STAGE}\pelinor.exe"
  File "${STAGE}\pelinor-cli.exe"
  File "${STAGE}\pelinor-prompt.cmd"
  File "${STAGE}\README.txt"
  File "${STAGE}\FIREWALL.txt"
  WriteUninstaller "$INSTDIR\uninstall.exe"

  CreateDirectory "${MENU}"
  CreateShortCut "${MENU}\Pelinor.lnk" "$INSTDIR\pelinor.exe"
  ; A console in which pelinor-cli is found by name. The doubled quotes keep
  ; cmd's own quotes around a folder with parentheses, "Program Files (x86)".
  CreateShortCut "${MENU}\Pelinor command prompt.lnk" "$SYSDIR\cmd.exe" \
    '/k ""$INSTDIR\pelinor-prompt.cmd""' "$SYSDIR\cmd.exe" 0

  !insertmacro ALLOW_INBOUND "${RULE_WINDOW}" "pelinor.exe"
  !insertmacro ALLOW_INBOUND "${RULE_CLI}" "pelinor-cli.exe"
SectionEnd

Section /o "Stand-in boards, for trying Pelinor without hardware" SecBoards
  SetOutPath "$INSTDIR"
  File "${STAGE}\pelinor-board.exe"
SectionEnd

!define PATH_HINT "Use the Start menu's $\"Pelinor command prompt$\", or add $INSTDIR by hand."
Section /o "Add the Pelinor folder to the system PATH" SecPath
  !insertmacro READ_PATH
  ${If} ${Errors}
    !insertmacro PATH_TOO_LONG "${PATH_HINT}"
    Return
  ${EndIf}
  Call PathWithoutFolder
  StrLen $R3 $R2
  StrLen $R4 "$INSTDIR"
  IntOp $R3 $R3 + $R4
  IntOp $R3 $R3 + 1
  ${If} $R3 >= ${NSIS_MAX_STRLEN}
    !insertmacro PATH_TOO_LONG "${PATH_HINT}"
    Return
  ${EndIf}
  ${If} $R2 == ""
    StrCpy $R2 "$INSTDIR"
  ${Else}
    StrCpy $R2 "$R2;$INSTDIR"
  ${EndIf}
  ${If} $R2 != $R0
    !insertmacro WRITE_PATH
  ${EndIf}
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "PathAdded" 1
  DetailPrint "Added $INSTDIR to the system PATH"
SectionEnd

; Installed again without a component: what an earlier install put there goes.
Section "-Components left out"
  ${IfNot} ${SectionIsSelected} ${SecBoards}
    Delete "$INSTDIR\pelinor-board.exe"
  ${EndIf}
  ${IfNot} ${SectionIsSelected} ${SecPath}
    Call RemoveFromPath
  ${EndIf}
SectionEnd

Section "-Register"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${APP}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "The Pelinor developers"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\pelinor.exe,0"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  ; The project has no web site: its help is the README in the folder.
  WriteRegStr HKLM "${UNINSTALL_KEY}" "HelpLink" "$INSTDIR\README.txt"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; After the sections, whose indexes they use.
Function .onInit
  SetShellVarContext all
  ${GetParameters} $R0
  ClearErrors
  ${GetOptions} $R0 "/BOARDS" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecBoards}
  ${EndIf}
  ClearErrors
  ${GetOptions} $R0 "/ADDTOPATH" $R1
  ${IfNot} ${Errors}
    !insertmacro SelectSection ${SecPath}
  ${EndIf}
  StrCpy $boardsChosen "0"
  ${If} ${SectionIsSelected} ${SecBoards}
    StrCpy $boardsChosen "1"
  ${EndIf}
FunctionEnd

Function .onSelChange
  ${If} ${SectionIsSelected} ${SecBoards}
    ${If} $boardsChosen == "0"
      MessageBox MB_OK|MB_ICONEXCLAMATION \
        "The stand-in boards answer every search on the networks of this PC: while they run, your colleagues' Pelinor finds them too and may configure them.$\r$\n$\r$\npelinor-board therefore refuses to start on a PC with a network unless given --on-network. Use them on a PC of their own, or with its network adapters disabled."
    ${EndIf}
    StrCpy $boardsChosen "1"
  ${Else}
    StrCpy $boardsChosen "0"
  ${EndIf}
FunctionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecMain} "The window and pelinor-cli, the Start menu entries and the firewall rules that let the boards' answers in."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecBoards} "pelinor-board. Warning: its boards answer every search on the networks of this PC, your colleagues' too."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecPath} "pelinor-cli in every console, not only in the Pelinor command prompt."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function un.onInit
  SetShellVarContext all
FunctionEnd

Section "Uninstall"
  Call un.RefuseWhileRunning
  ; The entry in the list of installed programs stays as long as a program
  ; of it is left in the folder.
  ClearErrors
  Delete "$INSTDIR\pelinor.exe"
  Delete "$INSTDIR\pelinor-cli.exe"
  Delete "$INSTDIR\pelinor-board.exe"
  ${If} ${Errors}
    Abort "Some Pelinor programs could not be removed from $INSTDIR: it stays in the list of installed programs."
  ${EndIf}
  Delete "$INSTDIR\pelinor-prompt.cmd"
  Delete "$INSTDIR\README.txt"
  Delete "$INSTDIR\FIREWALL.txt"

  !insertmacro DELETE_RULE "${RULE_WINDOW}" "pelinor.exe"
  !insertmacro DELETE_RULE "${RULE_CLI}" "pelinor-cli.exe"
  Call un.RemoveFromPath

  Delete "${MENU}\Pelinor.lnk"
  Delete "${MENU}\Pelinor command prompt.lnk"
  RMDir "${MENU}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
