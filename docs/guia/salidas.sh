#!/usr/bin/env bash
# What kestravo-convert says of the guide's example workbooks, for the guide's pages: the
# review of each (its observations and its resumen), the reconciliation of a workbook with
# its example proposal (the findings), the message boxes of the failures the guide
# explains, and the command lines it shows with what they print. One line per item,
# tab-separated, with tabs, line breaks and backslashes escaped as jq's @tsv escapes them.
#   salidas.sh CONVERTIDOR EJEMPLOS SALIDAS
set -euo pipefail
convertidor="$(realpath "$1")"
salidas="$(realpath -m "$3")"
mkdir -p "$salidas"
# The workbooks are named as a user names them at a prompt in their folder.
cd "$2"

# The taxpayer of every example.
ruc=20601234565
periodo=202603
razon="MI EMPRESA S.A.C."

falla() { echo "salidas.sh: $*" >&2; exit 1; }

# revisar LIBRO REGISTRO ARCHIVO [RUC]: the observations and the resumen, under the name LIBRO.
revisar() {
  local libro="$1" registro="$2" archivo="$3" con_ruc="${4:-$ruc}" json
  json="$("$convertidor" revisar --registro "$registro" --ruc "$con_ruc" --periodo "$periodo" \
          --razon-social "$razon" "$archivo")" || falla "la revisión de $archivo falló"
  jq -r --arg libro "$libro" \
    'select(has("regla")) | [$libro, .fila, .columna, .valor, .regla, .gravedad, .mensaje] | @tsv' \
    <<<"$json" >>"$salidas/observaciones.tsv"
  jq -r --arg libro "$libro" \
    'select(has("resumen")) | .resumen[] | [$libro, .tipo_cp, .documentos, .base, .igv, .total] | @tsv' \
    <<<"$json" >>"$salidas/resumenes.tsv"
}

# conciliar CASO REGISTRO LIBRO PROPUESTA...: the findings of the reconciliation, under the
# name CASO.
conciliar() {
  local caso="$1" registro="$2" json
  shift 2
  json="$("$convertidor" conciliar --registro "$registro" --ruc "$ruc" --periodo "$periodo" "$@")" ||
    falla "la conciliación $caso falló"
  jq -r --arg caso "$caso" \
    'select(has("clase")) | [$caso, .clase, .car, .tipo_cp, .serie, .numero, .fila, .archivo,
     .linea, .campo, .libro, .propuesta, .mensaje] | map(. // "") | @tsv' \
    <<<"$json" >>"$salidas/hallazgos.tsv"
}

# caja CASO ESTADO ARGUMENTO...: the box the converter prints on standard error ("Título:
# texto"), which must end with exit status ESTADO.
caja() {
  local caso="$1" estado="$2" error rc=0
  shift 2
  error="$("$convertidor" "$@" 2>&1 >/dev/null)" || rc=$?
  [ "$rc" = "$estado" ] || falla "$caso terminó con el estado $rc, no $estado: $error"
  jq -Rrs --arg caso "$caso" \
    'sub("\n+$"; "") | split(": ") as $p | [$caso, $p[0], ($p[1:] | join(": "))] | @tsv' \
    <<<"$error" >>"$salidas/cajas.tsv"
}

# comando CASO ARGUMENTO...: the command line as it is typed, and what it prints.
comando() {
  local caso="$1" salida linea=kestravo-convert a
  shift
  salida="$("$convertidor" "$@" 2>&1)" || falla "$caso falló: $salida"
  for a in "$@"; do
    if [[ -z "$a" || "$a" == *[[:space:]]* ]]; then linea+=" \"$a\""; else linea+=" $a"; fi
  done
  jq -nr --arg caso "$caso" --arg linea "$linea" --arg salida "$salida" \
    '[$caso, $linea, $salida] | @tsv' >>"$salidas/comandos.tsv"
}

# lineas LIBRO REGISTRO ARCHIVO: the lines of the register TXT that ARCHIVO converts into.
lineas() {
  local libro="$1" registro="$2" archivo="$3" txt
  txt="$("$convertidor" convertir --registro "$registro" "${datos[@]}" "$archivo" |
         sed -n 's/^TXT: //p')"
  [ -f "$txt" ] || falla "la conversión de $archivo no escribió su TXT"
  jq -Rr --arg libro "$libro" '[$libro, input_line_number, sub("\r$"; "")] | @tsv' <"$txt" \
    >>"$salidas/lineas.tsv"
}

datos=(--ruc "$ruc" --periodo "$periodo" --razon-social "$razon")
rm -f "$salidas"/*.tsv

revisar compras compras compras.xlsx
revisar compras_encabezado compras compras_encabezado.xlsx
revisar compras_ruc compras compras_correcto.xlsx 20601234560
revisar ventas ventas ventas.xlsx
revisar ventas_sin_filas ventas ventas_sin_filas.xlsx
revisar no_domiciliados no-domiciliados no_domiciliados.xlsx
revisar compras_correcto compras compras_correcto.xlsx
revisar ventas_correcto ventas ventas_correcto.xlsx
revisar no_domiciliados_correcto no-domiciliados no_domiciliados_correcto.xlsx
# Their rows are the guide's filled examples: the review must find nothing in them.
if cut -f1 "$salidas/observaciones.tsv" | grep -q -- '_correcto$'; then
  falla "la revisión observa algo en un libro _correcto.xlsx"
fi

conciliar compras compras compras_conciliacion.xlsx propuesta_compras.zip
conciliar ventas ventas ventas_correcto.xlsx propuesta_ventas.txt
# The guide shows this invoice as one whose total SUNAT has 0.40 apart: within tolerance.
if awk -F'\t' '$1 == "compras" && $6 == "4521"' "$salidas/hallazgos.tsv" | grep -q .; then
  falla "la conciliación de compras encuentra algo en la factura F001-4521"
fi

caja campos 2 convertir --registro compras --ruc "$ruc" --periodo "$periodo" --razon-social "" \
  compras_correcto.xlsx
caja ruc 2 convertir --registro compras --ruc 2060123456 --periodo "$periodo" \
  --razon-social "$razon" compras_correcto.xlsx
caja periodo 2 convertir --registro compras --ruc "$ruc" --periodo 2026-03 \
  --razon-social "$razon" compras_correcto.xlsx
caja archivo 2 convertir --registro compras "${datos[@]}" compras_marzo.xlsx
caja columna 1 convertir --registro compras "${datos[@]}" compras_sin_fecha_vto.xlsx
caja ventas-sin-filas 1 convertir --registro ventas "${datos[@]}" ventas_sin_filas.xlsx
caja barra-compras 1 convertir --registro compras "${datos[@]}" compras.xlsx
caja barra-ventas 1 convertir --registro ventas "${datos[@]}" ventas.xlsx
caja barra-no-domiciliados 1 convertir --registro no-domiciliados "${datos[@]}" no_domiciliados.xlsx
# What the desktop's count of rows says of files it cannot read: the reading's own words.
caja antiguo 1 inspeccionar libro_antiguo.xls
caja no-es-libro 1 inspeccionar texto.xlsx

caja conciliar-no-domiciliados 1 conciliar --registro no-domiciliados --ruc "$ruc" \
  --periodo "$periodo" no_domiciliados_correcto.xlsx propuesta_compras.zip
caja conciliar-otro-registro 1 conciliar --registro compras --ruc "$ruc" --periodo "$periodo" \
  compras_conciliacion.xlsx propuesta_ventas.txt
caja conciliar-otro-periodo 1 conciliar --registro compras --ruc "$ruc" --periodo 202602 \
  compras_conciliacion.xlsx propuesta_compras.zip
caja conciliar-mezclada 1 conciliar --registro compras --ruc "$ruc" --periodo "$periodo" \
  compras_conciliacion.xlsx propuesta_compras.zip propuesta_ventas.txt
caja conciliar-sin-archivo 1 conciliar --registro compras --ruc "$ruc" --periodo "$periodo" \
  compras_conciliacion.xlsx propuesta_febrero.zip

lineas compras_correcto compras compras_correcto.xlsx
lineas ventas_correcto ventas ventas_correcto.xlsx
lineas no_domiciliados_correcto no-domiciliados no_domiciliados_correcto.xlsx

comando convertir convertir --registro compras "${datos[@]}" compras_correcto.xlsx
comando revisar revisar --registro compras --ruc 20601234560 --periodo "$periodo" \
  compras_correcto.xlsx
# The register's own ZIP, which the conversion above wrote, chosen for SUNAT's proposal.
caja conciliar-zip-del-registro 1 conciliar --registro compras --ruc "$ruc" --periodo "$periodo" \
  compras_conciliacion.xlsx LE2060123456520260300080400021112.zip
comando conciliar conciliar --registro ventas --ruc "$ruc" --periodo "$periodo" \
  --informe conciliacion_ventas.xlsx ventas_correcto.xlsx propuesta_ventas.txt
comando plantilla plantilla --registro ventas Plantilla_Ventas_RVIE.xlsx
comando ayuda --ayuda

touch "$salidas/listo"
