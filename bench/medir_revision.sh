#!/usr/bin/env bash
# What the pre-upload review costs a conversion: `kestravo-convert convertir` on a
# 1,000,000-row purchases workbook with few observations and on one with observations on
# every row, each the best of three runs, beside `unzip -p` of the clean worksheet.
#   bench/medir_revision.sh [BUILD_DIR] [WORK_DIR]
set -euo pipefail

source "$(dirname "$0")/comun.sh" "$@"
filas=1000000

limpio="$work/compras_${periodo}_$filas.xlsx"
con_observaciones="$work/compras_${periodo}_${filas}_observaciones.xlsx"
[ -f "$limpio" ] || "$bin/kestravo_generar_compras" "$limpio" "$filas" --periodo "$periodo"
[ -f "$con_observaciones" ] ||
  "$bin/kestravo_generar_compras" "$con_observaciones" "$filas" --periodo "$periodo" --con-observaciones

# The best of three runs: "segundos memoria_MiB última_línea".
mejor() {
  local libro=$1 mejor_s= mejor_m= linea= i
  for i in 1 2 3; do
    local carpeta
    carpeta=$(mktemp -d "$work/corrida.XXXXXX")
    cp "$libro" "$carpeta/libro.xlsx"
    /usr/bin/time -f '%e %M' -o "$carpeta/tiempo" "$bin/kestravo-convert" convertir \
      --registro compras --ruc "$ruc" --periodo "$periodo" --razon-social "BENCH S.A.C." \
      "$carpeta/libro.xlsx" >"$carpeta/salida"
    read -r s kb <"$carpeta/tiempo"
    linea=$(tail -n 1 "$carpeta/salida" | sed -E 's/: [^:]*$//')
    if [ -z "$mejor_s" ] || awk -v a="$s" -v b="$mejor_s" 'BEGIN { exit !(a < b) }'; then
      mejor_s=$s
      mejor_m=$((kb / 1024))
    fi
    rm -rf "$carpeta"
  done
  echo "$mejor_s $mejor_m $linea"
}

piso=$( { /usr/bin/time -f '%e' unzip -p "$limpio" xl/worksheets/sheet1.xml >/dev/null; } 2>&1 )
read -r s_limpio m_limpio l_limpio < <(mejor "$limpio")
read -r s_obs m_obs l_obs < <(mejor "$con_observaciones")
printf '| libro | convertir (s) | veces el piso | memoria máx. (MiB) | revisión |\n'
printf '|---|---:|---:|---:|---|\n'
printf '| pocas observaciones | %s | %s | %s | %s |\n' "$s_limpio" \
  "$(awk -v a="$s_limpio" -v b="$piso" 'BEGIN { printf "%.1f", a / b }')" "$m_limpio" "$l_limpio"
printf '| observaciones en cada fila | %s | %s | %s | %s |\n' "$s_obs" \
  "$(awk -v a="$s_obs" -v b="$piso" 'BEGIN { printf "%.1f", a / b }')" "$m_obs" "$l_obs"
printf '\nunzip -p: %s s; con observaciones / pocas: %s\n' "$piso" \
  "$(awk -v a="$s_obs" -v b="$s_limpio" 'BEGIN { printf "%.2f", a / b }')"
