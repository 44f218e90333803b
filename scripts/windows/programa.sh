#!/usr/bin/env bash
# make windows: kestravo.exe and kestravo-convert.exe, static, in build-windows/; in dist/
# the portable ZIP and the per-user installer, both with the guide that make guia wrote
# (KESTRAVO_GUIA, build/guia/guia.html unless told).
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/windows/comun.sh

guia="${KESTRAVO_GUIA:-build/guia/guia.html}"
if [ ! -f "$guia" ]; then
  echo "Falta la guía $guia: make guia la escribe." >&2
  exit 1
fi

prefijos="$(scripts/windows/dependencias.sh --qt)"
qt="$(tr ';' '\n' <<<"$prefijos" | grep '/qt6-base-')"
version="$(sed -nE 's/^project\(kestravo VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)"

obra=build-windows
"$qt/bin/qt-cmake" -S . -B "$obra" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DQT_CHAINLOAD_TOOLCHAIN_FILE="$PWD/scripts/windows/mingw-w64.cmake" \
  -DKESTRAVO_WINDOWS_PREFIXES="$prefijos" \
  -DZLIB_LIBRARY=/usr/$TRIPLE/lib/libz.a -DZLIB_INCLUDE_DIR=/usr/$TRIPLE/include
cmake --build "$obra" --parallel "$JOBS" --target kestravo kestravo-convert

nombre="KESTRAVO-$version-windows-x64"
carpeta="dist/$nombre"
rm -rf "$carpeta" "dist/$nombre.zip" "dist/KESTRAVO-$version-instalador.exe"
mkdir -p "$carpeta/resources" "$carpeta/licencias"
for exe in kestravo kestravo-convert; do
  $TRIPLE-strip -o "$carpeta/$exe.exe" "$obra/bin/$exe.exe"
done
cp resources/logo.ico "$carpeta/resources/"
cp "$guia" "$carpeta/guia.html"

# The licences of everything linked into the programs: Debian's copyright file of each
# library (Qt's covers what qtbase bundles: FreeType, HarfBuzz, libpng, PCRE2...), the
# texts they refer to, and how to rebuild against another Qt.
for doc in libqt6core6 libzip4 libexpat1 libxlsxwriter4 libdeflate0 libisal2 zlib1g libstdc++6 \
           mingw-w64-x86-64-dev gcc-mingw-w64-x86-64-posix-runtime; do
  cp "/usr/share/doc/$doc/copyright" "$carpeta/licencias/$doc.txt"
done
cp /usr/share/common-licenses/LGPL-3 "$carpeta/licencias/LGPL-3.txt"
cp /usr/share/common-licenses/GPL-3 "$carpeta/licencias/GPL-3.txt"
qt_version="$(basename "$qt" | sed -E 's/^qt6-base-(.*)-[0-9a-f]{12}$/\1/')"
sed -e "s/@VERSION@/$version/g" -e "s/@QT_VERSION@/$qt_version/g" \
  scripts/windows/LEAME.txt.in | sed 's/$/\r/' >"$carpeta/LEAME.txt"

(cd dist && rm -f "$nombre.zip" && zip -q -r -9 "$nombre.zip" "$nombre")
# The script is UTF-8: the shortcut «Guía de KESTRAVO» has an accent.
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DORIGEN="$PWD/$carpeta" \
  -DSALIDA="$PWD/dist/KESTRAVO-$version-instalador.exe" scripts/windows/instalador.nsi
scripts/windows/probar_instalador.sh "dist/KESTRAVO-$version-instalador.exe"
ls -l dist
