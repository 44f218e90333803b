#!/usr/bin/env bash
# The guide's pictures of the program, made afresh on every make guia: one PNG per line of
# capturas.txt, written into CARPETA_IMG under its name by PROGRAMA (kestravo_capturas),
# which opens the desktop program's windows with the example files in EJEMPLOS. What the
# program prints on the way (its diagnostic lines, the toolkit's notes) goes to
# capturas.log beside CARPETA_IMG, and is shown when a picture fails. Without PROGRAMA (a
# build without the desktop program) no picture is taken, and the pages show a framed
# note where each goes.
#   capturas.sh CARPETA_IMG EJEMPLOS [PROGRAMA]
set -euo pipefail
img="$1"
ejemplos="$2"
programa="${3:-}"
rm -rf "$img"
mkdir -p "$img"
if [ -z "$programa" ]; then
  echo "capturas.sh: sin el programa de escritorio, la guía queda sin imágenes." >&2
  exit 0
fi
registro="$(dirname "$img")/capturas.log"
if ! "$programa" "$(dirname "$0")/capturas.txt" "$ejemplos" "$img" >"$registro" 2>&1; then
  cat "$registro" >&2
  echo "capturas.sh: faltan imágenes de la guía (registro: $registro)." >&2
  exit 1
fi
grep "^Capturas con" "$registro" || true
