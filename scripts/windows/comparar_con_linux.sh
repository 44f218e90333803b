#!/usr/bin/env bash
# kestravo-convert.exe under Wine against the Linux build, on the same workbooks: the TXT
# bytes, the ZIP entry's name and bytes, the exit status and the messages must agree.
#   comparar_con_linux.sh RUTA/kestravo-convert.exe
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/windows/comun.sh
exe="$(realpath "$1")"
preparar_wine

# The Linux converter and the workbook generator, from the Linux build tree.
if [ ! -f build/CMakeCache.txt ]; then cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null; fi
cmake --build build --parallel "$JOBS" --target kestravo-convert kestravo_generar_compras >/dev/null
linux="$PWD/build/bin/kestravo-convert"

trabajo="$(mktemp -d)"
trap 'rm -rf "$trabajo"' EXIT
mkdir -p "$trabajo/libros"
build/bin/kestravo_generar_compras "$trabajo/libros/generado.xlsx" 20000 7 >/dev/null
cp tests/data/otros_programas/*.xlsx "$trabajo/libros/"

fallos=0
for libro in "$trabajo"/libros/*.xlsx; do
  nombre="$(basename "$libro" .xlsx)"
  for sistema in linux windows; do
    # A folder named as accountants name theirs, given as a full path in each system's form.
    carpeta="$trabajo/$sistema/$nombre/Año/Ñandú 2026"
    mkdir -p "$carpeta"
    cp "$libro" "$carpeta/libro.xlsx"
    args=(convertir --registro compras --ruc 20123456789 --periodo 202603
          --razon-social "Señor de Sipán S.A.C.")
    set +e
    if [ "$sistema" = linux ]; then
      "$linux" "${args[@]}" "$carpeta/libro.xlsx" >"$carpeta/salida.txt" 2>"$carpeta/errores.txt"
    else
      wine "$exe" "${args[@]}" "$(winepath -w "$carpeta/libro.xlsx")" \
        >"$carpeta/salida.txt" 2>"$carpeta/errores.txt"
    fi
    echo $? >"$carpeta/estado.txt"
    set -e
    tr -d '\r' <"$carpeta/salida.txt" >"$carpeta/salida.lf"
    tr -d '\r' <"$carpeta/errores.txt" >"$carpeta/errores.lf"
    for zip in "$carpeta"/*.zip; do
      [ -f "$zip" ] || continue
      unzip -Z1 "$zip" >"$carpeta/entradas.txt"
      unzip -p "$zip" >"$carpeta/entrada.bin"
    done
    # The review's workbook: its two sheets (the package's creation time differs).
    for revision in "$carpeta"/*_revision.xlsx; do
      [ -f "$revision" ] || continue
      unzip -p "$revision" xl/worksheets/sheet1.xml xl/worksheets/sheet2.xml >"$carpeta/revision.partes"
    done
  done
  # Paths are printed in each system's own form: only the names are compared.
  sed -i -E 's#^(TXT: |ZIP: |Revisión: [^:]*: ).*[\\/]#\1#' "$trabajo"/*/"$nombre"/Año/*/salida.lf
  # The archives themselves differ in their entry's time (each run writes its own TXT):
  # their entry names and bytes are compared.
  if diff -r -q -x libro.xlsx -x salida.txt -x errores.txt -x '*.zip' -x '*_revision.xlsx' \
       "$trabajo/linux/$nombre" "$trabajo/windows/$nombre" >&2; then
    echo "igual: $nombre (estado $(cat "$trabajo/linux/$nombre"/Año/*/estado.txt)," \
      "$(ls "$trabajo/linux/$nombre"/Año/* | grep -c -E '(\.TXT|\.zip|_revision\.xlsx)$') archivos)" >&2
  else
    echo "DIFERENTE: $nombre" >&2
    fallos=$((fallos + 1))
  fi
done
# The templates, written through the template writer's narrow file names into the same kind
# of folder: the same sheet and shared strings (the package's creation time differs).
for registro in compras no-domiciliados ventas; do
  for sistema in linux windows; do
    carpeta="$trabajo/plantillas/$sistema/Año/Ñandú 2026"
    mkdir -p "$carpeta"
    if [ "$sistema" = linux ]; then
      "$linux" plantilla --registro "$registro" "$carpeta/$registro.xlsx" >/dev/null
    else
      wine "$exe" plantilla --registro "$registro" "$(winepath -w "$carpeta/$registro.xlsx")" >/dev/null
    fi
    for parte in xl/worksheets/sheet1.xml xl/sharedStrings.xml; do
      unzip -p "$carpeta/$registro.xlsx" "$parte" >>"$carpeta/$registro.partes"
    done
  done
  if [ -s "$trabajo/plantillas/linux/Año/Ñandú 2026/$registro.partes" ] &&
     cmp -s "$trabajo/plantillas/linux/Año/Ñandú 2026/$registro.partes" \
            "$trabajo/plantillas/windows/Año/Ñandú 2026/$registro.partes"; then
    echo "igual: plantilla de $registro" >&2
  else
    echo "DIFERENTE: plantilla de $registro" >&2
    fallos=$((fallos + 1))
  fi
done
[ "$fallos" -eq 0 ]
