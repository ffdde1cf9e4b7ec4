; The Windows installer of Corvantis, built by windows/package.sh with
; makensis -DVERSION=2.0 -DVERSION4=2.0.0.0 -DSTAGE=<program folder> -DFILES=<files.nsh> -DOUTFILE=<setup.exe> corvantis.nsi
; It installs for the current user only, without an administrator prompt, into
; %LOCALAPPDATA%\Programs\Corvantis, where the settings file beside the program stays writable.
; Silent: setup.exe /S [/D=folder]; uninstall.exe /S.

Unicode true
Target amd64-unicode
RequestExecutionLevel user
SetCompressor /SOLID lzma

!include "MUI2.nsh"
!include "LogicLib.nsh"

!define APP "Corvantis"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${APP}"
!define SETTINGS "corvantis_config.json"

Name "${APP} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\${APP}"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
BrandingText "${APP} ${VERSION}"
VIProductVersion "${VERSION4}"
VIAddVersionKey "ProductName" "${APP}"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "${APP} ${VERSION} setup"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "LegalCopyright" "${APP}"

!define MUI_ICON "${STAGE}\quenlor_icon.ico"
!define MUI_UNICON "${STAGE}\quenlor_icon.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\corvantis.exe"
!define MUI_FINISHPAGE_RUN_TEXT "Start ${APP}"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "Install"
    SetShellVarContext current
    SetOutPath "$INSTDIR"
    ; The program, Qt's DLLs and plugins, the MinGW runtime, the logo, the icon, the licences and
    ; defaults\corvantis_config.json, the settings as the program writes them on its first run.
    File /r "${STAGE}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortCut "$SMPROGRAMS\${APP}.lnk" "$INSTDIR\corvantis.exe" "" "$INSTDIR\corvantis.exe" 0

    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${APP}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${APP}"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\corvantis.exe,0"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
    WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

; $R0 = "same" when the files $R1 and $R2 hold the same bytes, else "different" (also when
; either cannot be read).
Function un.SameFiles
    StrCpy $R0 "different"
    ClearErrors
    FileOpen $R3 $R1 r
    ${If} ${Errors}
        Return
    ${EndIf}
    FileOpen $R4 $R2 r
    ${IfNot} ${Errors}
        ${Do}
            ClearErrors
            FileReadByte $R3 $R5
            ${If} ${Errors}
                ClearErrors
                FileReadByte $R4 $R6
                ${If} ${Errors}
                    StrCpy $R0 "same"
                ${EndIf}
                ${Break}
            ${EndIf}
            FileReadByte $R4 $R6
            ${IfThen} ${Errors} ${|} ${Break} ${|}
            ${IfThen} $R5 != $R6 ${|} ${Break} ${|}
        ${Loop}
        FileClose $R4
    ${EndIf}
    FileClose $R3
FunctionEnd

Section "Uninstall"
    SetShellVarContext current
    ; The settings file: removed only while it is still the one the program wrote on its first
    ; run; one the user has changed stays. Reports are never touched: only the files that the
    ; installer put there are removed, and folders only when they are empty.
    StrCpy $R1 "$INSTDIR\${SETTINGS}"
    StrCpy $R2 "$INSTDIR\defaults\${SETTINGS}"
    Call un.SameFiles
    ${If} $R0 == "same"
        Delete "$INSTDIR\${SETTINGS}"
    ${EndIf}
    ; What the window remembered (recent statements, folders, its place) goes with the program.
    Delete "$INSTDIR\corvantis_window.json"
    !include "${FILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    Delete "$SMPROGRAMS\${APP}.lnk"
    DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
