#!/usr/bin/env bash
# Times `kestravo-convert convertir` on generated purchases workbooks of 100,000 and
# 1,000,000 rows, beside `unzip -p` of the same worksheet as the inflate-only floor.
#   bench/medir_conversion.sh [BUILD_DIR] [WORK_DIR]
set -euo pipefail

source "$(dirname "$0")/comun.sh" "$@"

segundos() { # command... -> wall seconds
  local inicio fin
  inicio=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  fin=$(date +%s.%N)
  awk -v a="$inicio" -v b="$fin" 'BEGIN { print b - a }'
}

printf '| filas | unzip -p (s) | convertir (s) | filas/s | veces el piso | memoria máx. (MiB) |\n'
printf '|---:|---:|---:|---:|---:|---:|\n'
for filas in 100000 1000000; do
  libro="$work/compras_${periodo}_$filas.xlsx"
  [ -f "$libro" ] || "$bin/kestravo_generar_compras" "$libro" "$filas" --periodo "$periodo"
  piso=$(segundos sh -c "unzip -p '$libro' xl/worksheets/sheet1.xml > /dev/null")
  /usr/bin/time -v -o "$work/time_$filas.txt" "$bin/kestravo-convert" convertir \
    --registro compras --ruc "$ruc" --periodo "$periodo" --razon-social "BENCH S.A.C." \
    "$libro" >/dev/null
  reloj=$(grep 'Elapsed (wall clock)' "$work/time_$filas.txt" | awk '{print $NF}')
  # m:ss.cc to seconds
  seg=$(echo "$reloj" | awk -F: '{ if (NF==3) print $1*3600+$2*60+$3; else print $1*60+$2 }')
  kb=$(grep 'Maximum resident set size' "$work/time_$filas.txt" | awk '{print $NF}')
  awk -v f="$filas" -v p="$piso" -v s="$seg" -v k="$kb" \
    'BEGIN { printf "| %d | %.2f | %.2f | %.0f | %.1f | %.0f |\n", f, p, s, f / s, s / p, k / 1024 }'
done
