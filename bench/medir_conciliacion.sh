#!/usr/bin/env bash
# What reconciling with SUNAT's proposal costs: `kestravo-convert conciliar` on the
# 1,000,000-row purchases workbook against a proposal made from it with a few planted
# differences, beside `convertir` on the same workbook, each the best of three runs.
#   bench/medir_conciliacion.sh [BUILD_DIR] [WORK_DIR]
set -euo pipefail

source "$(dirname "$0")/comun.sh" "$@"
filas=1000000

libro="$work/compras_${periodo}_$filas.xlsx"
propuesta="$work/propuesta_${periodo}_$filas.txt"
[ -f "$libro" ] || "$bin/kestravo_generar_compras" "$libro" "$filas" --periodo "$periodo"
[ -f "$propuesta" ] || "$bin/kestravo_generar_propuesta" "$libro" "$ruc" "$periodo" "$propuesta"

# The best of three runs of the command after it: "segundos memoria_MiB".
mejor() {
  local mejor_s= mejor_m= i s kb
  for i in 1 2 3; do
    /usr/bin/time -f '%e %M' -o "$work/tiempo" "$@" >"$work/salida" 2>/dev/null
    read -r s kb <"$work/tiempo"
    if [ -z "$mejor_s" ] || awk -v a="$s" -v b="$mejor_s" 'BEGIN { exit !(a < b) }'; then
      mejor_s=$s
      mejor_m=$((kb / 1024))
    fi
  done
  echo "$mejor_s $mejor_m"
}

carpeta=$(mktemp -d "$work/conciliacion.XXXXXX")
cp "$libro" "$carpeta/libro.xlsx"
read -r cs cm < <(mejor "$bin/kestravo-convert" convertir --registro compras --ruc "$ruc" \
  --periodo "$periodo" --razon-social "BENCH S.A.C." "$carpeta/libro.xlsx")
read -r ks km < <(mejor "$bin/kestravo-convert" conciliar --registro compras --ruc "$ruc" \
  --periodo "$periodo" "$carpeta/libro.xlsx" "$propuesta")
hallazgos=$(grep -c '"clase"' "$work/salida" || true)
rm -rf "$carpeta"

echo "| | tiempo (s) | memoria máx. (MiB) |"
echo "|---|---:|---:|"
echo "| convertir | $cs | $cm |"
echo "| conciliar ($hallazgos hallazgos) | $ks | $km |"
awk -v a="$ks" -v b="$cs" -v m="$km" -v n="$cm" \
  'BEGIN { printf "conciliar / convertir: %.2f veces el tiempo, %.2f veces la memoria\n", a / b, m / n }'
