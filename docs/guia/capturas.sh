#!/usr/bin/env bash
# The guide's pictures of the program, made afresh on every make guia: one PNG per line of
# capturas.txt, written into CARPETA_IMG under its name. The example workbooks they show are
# in EJEMPLOS; the programs are in BUILD/bin.
#   capturas.sh CARPETA_IMG EJEMPLOS BUILD
#
# No picture is taken yet: the pages show a framed note where each will go.
set -euo pipefail
img="$1"
rm -rf "$img"
mkdir -p "$img"
