// Writes otros_programas/sheetjs_fechas_iso.xlsx (run through ../generar.sh).
//
// Dates go out as ISO texts in cells of type "d", other texts as cells of type "str"
// (no shared-string table), errors as cells of type "e", and formulas with the results
// given here. The workbook counts its serial dates from 1904: the one serial date of the
// sheet (FECHA REF. CP, 20/02/2026) is written as a 1904 serial.
'use strict';

const XLSX = require('xlsx');

const ENCABEZADOS = [
  'FECHA EMISION', 'FECHA VTO', 'TIPO CP', 'SERIE CP', 'NUMERO CP', 'TIPO DOC.',
  'NUMERO DOC.', 'RAZON SOCIAL', 'BASE IMPONIBLE', 'IGV', 'IMPORTE TOTAL', 'OTROS',
  'TIPO CAMBIO', 'FECHA EMISION DETRACCION', 'FECHA REF. CP', 'TIPO REF. CP', 'SERIE REF.',
  'NUMERO REF.', 'ANULADO',
];

const fecha = (iso) => ({ t: 'd', v: new Date(iso) });
const texto = (v) => ({ t: 's', v });
const numero = (v) => ({ t: 'n', v });
const formula = (f, v) => ({ t: typeof v === 'string' ? 's' : 'n', f, v });
const error = (codigo) => ({ t: 'e', v: codigo });  // 0x2A #N/A, 0x17 #REF!
const logico = (v) => ({ t: 'b', v });

// One object per sheet row below the header, by column letter.
const FILAS = [
  {
    A: fecha('2026-03-05T00:00:00Z'), B: fecha('2026-04-04T10:30:00Z'), C: numero(1),
    D: formula('"F"&"001"', 'F001'), E: numero(123), F: numero(6), G: texto('20987654321'),
    H: texto('Comercializadora Ñaña S.R.L.'), I: numero(100), J: formula('I2*18%', 18),
    K: formula('I2+J2', 118), L: error(0x2A), M: numero(3.75),
    O: { t: 'n', v: 44611, z: 'dd/mm/yyyy' }, P: numero(1), Q: texto('F001'), R: numero(45),
    S: logico(false),
  },
  {
    A: fecha('2026-03-06T08:15:30.250Z'), B: texto('06/04/2026'), C: texto('07'),
    D: texto('F002'), E: texto('000456'), F: numero(6), G: texto('0412345'),
    H: texto('  Servicios Generales Ayacucho E.I.R.L.  '), I: numero(10.125),
    J: formula('I3*18%', 1.8225), K: formula('I3+J3', 11.9475), L: numero(0), M: numero(0),
    S: logico(true),
  },
  { H: error(0x17) },  // a row whose only content is an error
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
libro.Workbook = { ...libro.Workbook, WBProps: { date1904: true } };
libro.Props = { Author: 'generar.sh', CreatedDate: new Date('2026-01-01T00:00:00Z') };

XLSX.writeFile(libro, process.argv[2], { cellDates: true, bookSST: false, compression: true });
