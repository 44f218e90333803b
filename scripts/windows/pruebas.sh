#!/usr/bin/env bash
# make test-windows: the core and converter tests cross-compiled for Windows and run under
# Wine, then kestravo-convert.exe against the Linux build on the same workbooks. Headless:
# neither needs a display.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/windows/comun.sh

prefijos="$(scripts/windows/dependencias.sh)"
preparar_wine

obra=build-windows-pruebas
cmake -S . -B "$obra" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/scripts/windows/mingw-w64.cmake" \
  -DKESTRAVO_WINDOWS_PREFIXES="$prefijos" -DKESTRAVO_APP=OFF
cmake --build "$obra" --parallel "$JOBS"
(cd "$obra" && ctest --output-on-failure -j "$JOBS")

scripts/windows/comparar_con_linux.sh "$obra/bin/kestravo-convert.exe"
