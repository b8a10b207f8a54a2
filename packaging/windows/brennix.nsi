; The per-user setup of Brennix for Windows, made with makensis by scripts/package-windows.sh:
;   makensis -DVERSION=1.5 -DFILE_VERSION=1.5.0.0 -DSTAGE=folder -DOUTFILE=setup.exe brennix.nsi
; STAGE holds brennix.exe, README-windows.txt and installed.txt. No administrator rights are
; asked for: the program goes to the user's own program folder, the Start menu entry and the
; uninstaller's registration are the user's. The uninstaller removes exactly what was
; installed and leaves the settings and the traffic history in %APPDATA%\Brennix alone.

!ifndef VERSION | FILE_VERSION | STAGE | OUTFILE
    !error "VERSION, FILE_VERSION, STAGE and OUTFILE must be defined"
!endif

!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\Brennix"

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

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Function .onInit
    SetShellVarContext current
FunctionEnd

Function un.onInit
    SetShellVarContext current
FunctionEnd

Section "Brennix"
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
SectionEnd

Section "Uninstall"
    ; Only the files this setup put there: the folder may have been chosen by the user, and
    ; whatever else is in it is not ours to remove.
    Delete "$INSTDIR\brennix.exe"
    Delete "$INSTDIR\README-windows.txt"
    Delete "$INSTDIR\installed.txt"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\Brennix.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
