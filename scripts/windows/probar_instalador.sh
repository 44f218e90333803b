#!/usr/bin/env bash
# The installer under Wine, as a user without administrator rights runs it: a silent install
# puts the programs and the guide in the user's programs folder, the Start-menu shortcuts
# to both and the entry among the installed programs; the installed converter runs; a
# silent uninstall takes everything away again.
#   probar_instalador.sh dist/KESTRAVO-<versión>-instalador.exe
set -euo pipefail
source "$(dirname "$0")/comun.sh"
instalador="$(realpath "$1")"
export WINEPREFIX="$KESTRAVO_WINDOWS_CACHE/wine-instalador"  # a prefix of its own, fresh
rm -rf "$WINEPREFIX"
preparar_wine

programas="$(winepath -u "$(wine cmd /c 'echo %LOCALAPPDATA%' 2>/dev/null | tr -d '\r')")/Programs/KESTRAVO"
menu="$(winepath -u "$(wine cmd /c 'echo %APPDATA%' 2>/dev/null | tr -d '\r')")/Microsoft/Windows/Start Menu/Programs"
clave='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\KESTRAVO'

falla() { echo "instalador: $*" >&2; exit 1; }

wine "$instalador" /S
wineserver --wait
for f in kestravo.exe kestravo-convert.exe desinstalar.exe LEAME.txt guia.html \
         resources/logo.ico licencias/LGPL-3.txt licencias/libqt6core6.txt licencias/libisal2.txt; do
  [ -f "$programas/$f" ] || falla "falta $f en $programas"
done
grep -q '<title>Guía de KESTRAVO</title>' "$programas/guia.html" ||
  falla "guia.html no es la guía"
[ -f "$menu/KESTRAVO.lnk" ] || falla "falta el acceso directo del menú Inicio"
guia_lnk="$menu/Guía de KESTRAVO.lnk"
[ -f "$guia_lnk" ] || falla "falta el acceso directo «Guía de KESTRAVO» del menú Inicio"
# A shortcut names its target in the system's code page or in UTF-16, or both.
destino="$(strings "$guia_lnk"; strings -e l "$guia_lnk")"
grep -q 'KESTRAVO\\guia\.html' <<<"$destino" ||
  falla "el acceso directo «Guía de KESTRAVO» no abre guia.html"
wine reg query "$clave" /v UninstallString 2>/dev/null | grep -q desinstalar.exe ||
  falla "no aparece entre los programas instalados"
wine "$programas/kestravo-convert.exe" --ayuda 2>/dev/null | grep -q 'kestravo-convert plantilla' ||
  falla "el convertidor instalado no responde"
echo "Instalado en $programas" >&2

wine "$programas/desinstalar.exe" /S
wineserver --wait
sleep 2  # the uninstaller finishes from a copy of itself
wineserver --wait
[ ! -e "$programas" ] || falla "la desinstalación dejó $programas"
[ ! -e "$menu/KESTRAVO.lnk" ] || falla "la desinstalación dejó el acceso directo"
[ ! -e "$guia_lnk" ] || falla "la desinstalación dejó el acceso directo de la guía"
if wine reg query "$clave" >/dev/null 2>&1; then falla "la desinstalación dejó $clave"; fi
echo "Desinstalado sin dejar rastro" >&2
rm -rf "$WINEPREFIX"
