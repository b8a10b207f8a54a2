; The per-user setup of Brennix for Windows, made with makensis by scripts/package-windows.sh:
;   makensis -DVERSION=1.5 -DFILE_VERSION=1.5.0.0 -DSTAGE=folder -DOUTFILE=setup.exe brennix.nsi
; STAGE holds brennix.exe, README-windows.txt and installed.txt. No administrator rights are
; asked for: the program goes to the user's own program folder, the Start menu entry and the
; uninstaller's registration are the user's. "Start with Windows" (off unless chosen, or /AUTOSTART
; on a silent install) writes the user's Run value "Brennix" naming the installed copy, as
; `brennix.exe --autostart on` does. The uninstaller removes exactly what was installed (the
; Run value only while it names this copy) and leaves the settings and the traffic history in
; %APPDATA%\Brennix alone.

!ifndef VERSION | FILE_VERSION | STAGE | OUTFILE
    !error "VERSION, FILE_VERSION, STAGE and OUTFILE must be defined"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Brennix"
!define RUN_KEY "Software\Microsoft\Windows\CurrentVersion\Run"

!include FileFunc.nsh
!include Sections.nsh

; A 64-bit setup for a 64-bit program: it runs where brennix.exe runs, 32-bit support or not.
Target amd64-unicode
SetCompressor /SOLID lzma
; The files' own times are not stored, so the same files make the same setup.
SetDateSave off
Name "Brennix ${VERSION}"
OutFile "${OUTFILE}"
RequestExecutionLevel user
ManifestDPIAware true
InstallDir "$LOCALAPPDATA\Programs\Brennix"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
VIProductVersion "${FILE_VERSION}"
VIAddVersionKey "ProductName" "Brennix"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Brennix setup"
VIAddVersionKey "LegalCopyright" "MIT licence"

Page components
Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function un.onInit
    SetShellVarContext current
FunctionEnd

Section "Brennix" MAIN_SECTION
    SectionIn RO
    SetOutPath "$INSTDIR"
    File "${STAGE}/brennix.exe"
    File "${STAGE}/README-windows.txt"
    ; Tells brennix.exe that it was installed: its settings then live in %APPDATA%\Brennix.
    File "${STAGE}/installed.txt"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Brennix.lnk" "$INSTDIR\brennix.exe"

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "Brennix"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "Brennix"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\brennix.exe"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
    ; The next section writes it again when chosen; a value naming another copy is the
    ; user's and stays.
    Call RemoveRunValue
SectionEnd

Section /o "Start with Windows" AUTOSTART_SECTION
    WriteRegStr HKCU "${RUN_KEY}" "Brennix" '"$INSTDIR\brennix.exe"'
SectionEnd

!macro REMOVE_RUN_VALUE un
Function ${un}RemoveRunValue
    ReadRegStr $0 HKCU "${RUN_KEY}" "Brennix"
    StrCmp $0 '"$INSTDIR\brennix.exe"' 0 +2
    DeleteRegValue HKCU "${RUN_KEY}" "Brennix"
FunctionEnd
!macroend
!insertmacro REMOVE_RUN_VALUE ""
!insertmacro REMOVE_RUN_VALUE "un."

Function .onInit
    SetShellVarContext current
    ; Chosen when asked for (/AUTOSTART), or kept when the copy being replaced starts with
    ; Windows already, so that an update does not switch it off.
    ${GetParameters} $0
    ClearErrors
    ${GetOptions} $0 "/AUTOSTART" $1
    IfErrors 0 autostart
    ReadRegStr $1 HKCU "${RUN_KEY}" "Brennix"
    StrCmp $1 '"$INSTDIR\brennix.exe"' autostart done
autostart:
    !insertmacro SelectSection ${AUTOSTART_SECTION}
done:
FunctionEnd

Section "Uninstall"
    ; Only the files this setup put there: the folder may have been chosen by the user, and
    ; whatever else is in it is not ours to remove.
    Delete "$INSTDIR\brennix.exe"
    Delete "$INSTDIR\README-windows.txt"
    Delete "$INSTDIR\installed.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\Brennix.lnk"
    Call un.RemoveRunValue
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
