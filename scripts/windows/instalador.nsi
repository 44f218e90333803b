; The per-user installer of KESTRAVO: Spanish, into the user's own programs folder, without
; administrator rights; Start-menu shortcuts to the program and to its guide, and an
; uninstaller listed among the user's installed programs. makensis -DVERSION=… -DORIGEN=<folder of the portable ZIP> -DSALIDA=…
Unicode true
Target amd64-unicode
!include "MUI2.nsh"

Name "KESTRAVO ${VERSION}"
OutFile "${SALIDA}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\KESTRAVO"
InstallDirRegKey HKCU "Software\KESTRAVO" "Carpeta"
SetCompressor /SOLID lzma
BrandingText "KESTRAVO ${VERSION}"
!define DESINSTALAR "Software\Microsoft\Windows\CurrentVersion\Uninstall\KESTRAVO"

!define MUI_ICON "${ORIGEN}\resources\logo.ico"
!define MUI_UNICON "${ORIGEN}\resources\logo.ico"
!define MUI_FINISHPAGE_RUN "$INSTDIR\kestravo.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "Spanish"

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductName" "KESTRAVO"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileDescription" "Instalador de KESTRAVO"
VIAddVersionKey /LANG=${LANG_SPANISH} "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=${LANG_SPANISH} "CompanyName" "KESTRAVO"
VIAddVersionKey /LANG=${LANG_SPANISH} "LegalCopyright" "KESTRAVO"

Section "KESTRAVO"
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  File /r "${ORIGEN}\*"
  WriteUninstaller "$INSTDIR\desinstalar.exe"
  CreateShortcut "$SMPROGRAMS\KESTRAVO.lnk" "$INSTDIR\kestravo.exe" "" "$INSTDIR\resources\logo.ico"
  CreateShortcut "$SMPROGRAMS\Guía de KESTRAVO.lnk" "$INSTDIR\guia.html"
  WriteRegStr HKCU "Software\KESTRAVO" "Carpeta" "$INSTDIR"
  WriteRegStr HKCU "${DESINSTALAR}" "DisplayName" "KESTRAVO"
  WriteRegStr HKCU "${DESINSTALAR}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${DESINSTALAR}" "Publisher" "KESTRAVO"
  WriteRegStr HKCU "${DESINSTALAR}" "DisplayIcon" "$INSTDIR\resources\logo.ico"
  WriteRegStr HKCU "${DESINSTALAR}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${DESINSTALAR}" "UninstallString" '"$INSTDIR\desinstalar.exe"'
  WriteRegStr HKCU "${DESINSTALAR}" "QuietUninstallString" '"$INSTDIR\desinstalar.exe" /S'
  WriteRegDWORD HKCU "${DESINSTALAR}" "NoModify" 1
  WriteRegDWORD HKCU "${DESINSTALAR}" "NoRepair" 1
SectionEnd

Section "Uninstall"
  SetShellVarContext current
  Delete "$SMPROGRAMS\KESTRAVO.lnk"
  Delete "$SMPROGRAMS\Guía de KESTRAVO.lnk"
  Delete "$INSTDIR\kestravo.exe"
  Delete "$INSTDIR\kestravo-convert.exe"
  Delete "$INSTDIR\LEAME.txt"
  Delete "$INSTDIR\guia.html"
  RMDir /r "$INSTDIR\resources"
  RMDir /r "$INSTDIR\licencias"
  Delete "$INSTDIR\desinstalar.exe"
  RMDir "$INSTDIR"
  DeleteRegKey HKCU "${DESINSTALAR}"
  DeleteRegKey HKCU "Software\KESTRAVO"
SectionEnd
