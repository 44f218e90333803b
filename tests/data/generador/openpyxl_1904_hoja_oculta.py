"""Writes otros_programas/openpyxl_1904_hoja_oculta.xlsx (run through ../generar.sh).

The purchases sheet is the first sheet of the workbook and is hidden; a visible summary
sheet follows it. The workbook counts its dates from 1904, and its formulas are stored
without results, as this library always does.
"""

import datetime
import sys
import time as _time
import zipfile

import openpyxl
from openpyxl.utils.datetime import CALENDAR_MAC_1904

# The library stamps each package entry with the current time or with the time of a
# temporary file; a fixed clock makes two runs give the same bytes, so that regenerating
# leaves the committed file unchanged.
FIJO = datetime.datetime(2026, 1, 1, tzinfo=datetime.timezone.utc).timestamp()


class _RelojFijo:
    @staticmethod
    def time():
        return FIJO

    @staticmethod
    def localtime(_segundos=None):
        return _time.gmtime(FIJO)


zipfile.time = _RelojFijo

ENCABEZADOS = [
    "FECHA EMISION", "FECHA VTO", "TIPO CP", "SERIE CP", "DUA", "NUMERO CP", "TIPO DOC.",
    "NUMERO DOC.", "RAZON SOCIAL", "BASE IMPONIBLE", "IGV", "VALOR ADQ. NO GRAV.", "OTROS",
    "IMPORTE TOTAL", "NUMERO DETRACCION", "FECHA EMISION DETRACCION", "TIPO CAMBIO",
    "FECHA REF. CP", "TIPO REF. CP", "SERIE REF.", "NUMERO REF.", "PAGADO",
]

D = datetime.datetime
FILAS = [
    [D(2026, 3, 5), D(2026, 4, 4, 10, 30), "01", "F001", 2024, 123, "6",
     20987654321, "Importadora Ñusta S.A.C.", 1234.5, 222.21, 0, 0,
     "=J2+K2", "#N/A", None, 3.712,
     D(2026, 2, 20), 1, "F001", "000123", True],
    [D(2026, 3, 31, 23, 59, 59), "pendiente", "03", "B001", None, 88, "1",
     "04123456", "José Pérez Quispe", 50, 9, 0, 0,
     59, None, D(2026, 4, 1), 0,
     None, None, "NULL", None, False],
]

# Number formats by column; the amounts' formats hold letters that are not date codes.
FORMATOS = {
    "FECHA EMISION": ["dd/mm/yyyy", "dd/mm/yyyy hh:mm:ss"],
    "FECHA VTO": ["yyyy-mm-dd hh:mm", None],
    "BASE IMPONIBLE": ['"S/" #,##0.00', '"S/" #,##0.00'],
    "IGV": ["#,##0.00;[Red]-#,##0.00", "#,##0.00;[Red]-#,##0.00"],
    "FECHA EMISION DETRACCION": [None, "dd/mm/yyyy"],
    "FECHA REF. CP": ["d-mmm-yy", None],
}


def main(destino):
    libro = openpyxl.Workbook()
    libro.epoch = CALENDAR_MAC_1904
    compras = libro.active
    compras.title = "Compras"
    compras.sheet_state = "hidden"
    compras.append(ENCABEZADOS)
    for fila in FILAS:
        compras.append(fila)
    for columna, formatos in FORMATOS.items():
        c = ENCABEZADOS.index(columna) + 1
        for i, formato in enumerate(formatos):
            if formato:
                compras.cell(row=i + 2, column=c).number_format = formato

    resumen = libro.create_sheet("Resumen")
    resumen.append(["TOTAL DEL MES", "FILAS"])
    resumen.append([1293.21, 2])
    libro.active = 1

    libro.properties.creator = "generar.sh"
    libro.properties.created = D(2026, 1, 1)
    libro.properties.modified = D(2026, 1, 1)
    libro.save(destino)


if __name__ == "__main__":
    main(sys.argv[1])
