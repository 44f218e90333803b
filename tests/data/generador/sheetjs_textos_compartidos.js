// Writes otros_programas/sheetjs_textos_compartidos.xlsx (run through ../generar.sh).
//
// The same library with a shared-string table: a formula with a text result is then
// stored as a cell of type "s" whose result is an index into that table. Dates go out as
// serials in the built-in date format 14. The 1900 date system is kept on purpose: with
// the 1904 system this version still writes 1900 serials, four years off.
'use strict';

const XLSX = require('xlsx');

const ENCABEZADOS = [
  'FECHA EMISION', 'FECHA VTO', 'FECHA EMISION DETRACCION', 'FECHA REF. CP', 'TIPO CP',
  'SERIE CP', 'NUMERO CP', 'TIPO DOC.', 'NUMERO DOC.', 'RAZON SOCIAL', 'BASE IMPONIBLE',
  'IGV', 'IMPORTE TOTAL',
];

const fecha = (iso) => ({ t: 'd', v: new Date(iso) });
const texto = (v) => ({ t: 's', v });
const numero = (v) => ({ t: 'n', v });
const formula = (f, v) => ({ t: typeof v === 'string' ? 's' : 'n', f, v });

// One object per sheet row below the header, by column letter.
const FILAS = [
  {
    A: fecha('2026-03-05T00:00:00Z'), E: formula('TEXT(1,"00")', '01'),
    F: formula('"F"&"001"', 'F001'), G: numero(123), H: numero(6), I: texto('20987654321'),
    J: texto('PROVEEDOR S.R.L.'), K: numero(100), L: formula('K2*18%', 18),
    M: formula('K2+L2', 118),
  },
  {
    A: fecha('2026-03-06T10:30:00Z'), E: texto('01'), F: texto('F001'), G: numero(124),
    H: numero(6), I: formula('"2098765"&"4321"', '20987654321'), J: texto('PROVEEDOR S.R.L.'),
    K: numero(50), L: formula('K3*18%', 9), M: formula('K3+L3', 59),
  },
];

const hoja = {};
ENCABEZADOS.forEach((h, i) => { hoja[XLSX.utils.encode_cell({ r: 0, c: i })] = texto(h); });
FILAS.forEach((fila, i) => {
  for (const [columna, celda] of Object.entries(fila)) hoja[`${columna}${i + 2}`] = celda;
});
hoja['!ref'] = XLSX.utils.encode_range({
  s: { r: 0, c: 0 }, e: { r: FILAS.length, c: ENCABEZADOS.length - 1 } });

const libro = XLSX.utils.book_new();
XLSX.utils.book_append_sheet(libro, hoja, 'Compras');
libro.Props = { Author: 'generar.sh', CreatedDate: new Date('2026-01-01T00:00:00Z') };

XLSX.writeFile(libro, process.argv[2], { cellDates: false, bookSST: true, compression: true });
