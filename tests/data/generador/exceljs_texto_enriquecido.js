// Writes otros_programas/exceljs_texto_enriquecido.xlsx (run through ../generar.sh).
//
// Texts go to the shared-string table, several of them as rich text in runs of different
// fonts, the header "RAZON SOCIAL" included. The purchases sheet is the first of the
// workbook and very hidden; a visible cover sheet follows it. Formulas carry the results
// given here, two of them as a shared formula; below the data, two rows hold formatted
// cells without values.
'use strict';

const path = require('path');
const ExcelJS = require('exceljs');

// The package entries are stamped with the time they are written unless the zip library
// is given one; a fixed time makes two runs give the same bytes.
const FIJO = new Date('2026-01-01T00:00:00Z');
require(require.resolve('jszip', { paths: [path.dirname(require.resolve('exceljs'))] }))
  .defaults.date = FIJO;

const enriquecido = (...partes) => ({
  richText: partes.map(([text, font]) => (font ? { text, font } : { text })),
});
const NEGRITA = { bold: true };
const CURSIVA = { italic: true, color: { argb: 'FF1F4E79' } };

const ENCABEZADOS = [
  'FECHA EMISION', 'FECHA VTO', 'FECHA EMISION DETRACCION', 'FECHA REF. CP', 'TIPO CP',
  'SERIE CP', 'NUMERO CP', 'TIPO DOC.', 'NUMERO DOC.',
  enriquecido(['RAZON ', NEGRITA], ['SOCIAL', CURSIVA]),
  'BASE IMPONIBLE', 'IGV', 'IMPORTE TOTAL', 'TIPO CAMBIO', 'OBSERVACION',
];

const FILAS = [
  [
    new Date('2026-03-05T00:00:00Z'), null, null, null, 1, 'F001', 123, 6, '20987654321',
    enriquecido(['PROVEEDOR ', NEGRITA], ['S.R.L.', CURSIVA]),
    100, { formula: 'K2*18%', result: 18 }, { formula: 'K2+L2', result: 118 }, null,
    enriquecido(['Entrega en ', null], ['Cusco', NEGRITA], [' — pendiente', CURSIVA]),
  ],
  [
    new Date('2026-03-12T00:00:00Z'), new Date('2026-04-12T18:45:00Z'), null, null, 14,
    { formula: '"E"&"001"', result: 'E001' }, 9, 6,
    enriquecido(['20', NEGRITA], ['600000001', null]),
    enriquecido(['Ñandú ', NEGRITA], ['Servicios Múltiples', null]),
    200, { sharedFormula: 'L2', result: 36 }, { sharedFormula: 'M2', result: 236 }, 3.8,
    { error: '#DIV/0!' },
  ],
];

async function main(destino) {
  const libro = new ExcelJS.Workbook();
  libro.creator = 'generar.sh';
  libro.created = FIJO;
  libro.modified = FIJO;

  const compras = libro.addWorksheet('Compras', { state: 'veryHidden' });
  compras.addRow(ENCABEZADOS);
  for (const fila of FILAS) compras.addRow(fila);
  compras.getCell('A2').numFmt = 'dd/mm/yyyy';
  compras.getCell('A3').numFmt = 'dd/mm/yyyy';
  compras.getCell('B3').numFmt = 'dd/mm/yyyy hh:mm';
  for (const fila of [4, 5]) {
    for (let c = 1; c <= ENCABEZADOS.length; ++c) {
      compras.getCell(fila, c).fill = {
        type: 'pattern', pattern: 'solid', fgColor: { argb: 'FFFFFF00' } };
    }
  }

  const portada = libro.addWorksheet('Portada');
  portada.addRow(['Registro de compras']);
  portada.addRow(['Marzo de 2026']);
  libro.views = [{ activeTab: 1 }];

  await libro.xlsx.writeFile(destino);
}

main(process.argv[2]).catch((e) => {
  console.error(e);
  process.exit(1);
});
