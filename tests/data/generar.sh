#!/bin/sh
# Regenerates the workbooks of otros_programas/ from the sources in generador/, each with
# the program that writes it. Needs LibreOffice (soffice), Debian's python3-openpyxl, and
# node with npm (the two JavaScript libraries are installed from generador/package-lock.json).
# The openpyxl, SheetJS and ExcelJS workbooks come out byte for byte the same on every run;
# LibreOffice stamps its package with the time of conversion, so its workbook changes bytes,
# not content.
set -eu

cd "$(dirname "$0")"
destino="$PWD/otros_programas"
mkdir -p "$destino"
# Dates the JavaScript libraries turn into serials or ISO texts depend on the time zone.
export TZ=UTC

temporal=$(mktemp -d)
trap 'rm -rf "$temporal"' EXIT

# A profile of its own keeps the conversion away from any LibreOffice already running.
soffice -env:UserInstallation="file://$temporal/perfil" --headless \
    --convert-to xlsx --outdir "$temporal" generador/libreoffice_formulas_recalculadas.fods
mv "$temporal/libreoffice_formulas_recalculadas.xlsx" "$destino/"

/usr/bin/python3 generador/openpyxl_1904_hoja_oculta.py "$destino/openpyxl_1904_hoja_oculta.xlsx"

(cd generador && npm ci --no-audit --no-fund --loglevel=error)
node generador/sheetjs_fechas_iso.js "$destino/sheetjs_fechas_iso.xlsx"
node generador/sheetjs_textos_compartidos.js "$destino/sheetjs_textos_compartidos.xlsx"
node generador/exceljs_texto_enriquecido.js "$destino/exceljs_texto_enriquecido.xlsx"

ls -l "$destino"
