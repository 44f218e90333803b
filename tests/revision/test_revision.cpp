// The review of each register, on small workbooks with one planted fault per rule among
// clean rows: every observation is named by Excel row, column, rule and gravity.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "revision/revision_de_prueba.h"

namespace kestravo::test {
namespace {

// One workbook carries all the purchase rules at once, so each row must break its own rule and
// keep the rest. Where two rules meet in a row, as in 5, 6 and 15, both are expected. The whole
// list is compared first, without messages, and then chosen messages and values are looked up by
// row and rule.
TEST_F(Revisar, ComprasUnaFallaPorRegla) {
    // Several rows sit right at an edge. Row 11 falls due one day before its emission, and row 13
    // has a total of 115 to match its IGV of 15, so only the rate is wrong. Row 17 is the clean
    // side of many rules: a type typed as "03", dates typed as text, a DNI that keeps its leading
    // zero, and an emission on the first day still within twelve months.
    const Revision r = revisar(
        {
            compra(123),                                                    // 2
            compra(2, {{"NUMERO DOC.", "20987654321"}}),                     // 3
            compra(3),                                                      // 4
            compra(4, {{"TIPO DOC.", 1}, {"NUMERO DOC.", "1234567"}}),       // 5
            compra(5, {{"TIPO DOC.", 7}, {"NUMERO DOC.", "AB-123"}}),        // 6
            compra(6, {{"NUMERO CP", Cell()}}),                             // 7
            compra(7, {{"FECHA EMISION", "31/02/2026"}}),                    // 8
            compra(8, {{"FECHA EMISION", "01/04/2026"}}),                    // 9
            compra(9, {{"FECHA EMISION", "28/02/2025"}}),                    // 10
            compra(10, {{"FECHA VTO", fecha_excel(k05032026 - 1)}}),        // 11
            compra(11, {{"SERIE CP", "F01"}}),                               // 12
            compra(12, {{"IGV", 15}, {"IMPORTE TOTAL", 115}}),               // 13
            compra(13, {{"IMPORTE TOTAL", 130}}),                            // 14
            compra(14, {{"TIPO CP", 7}, {"FECHA REF. CP", fecha_excel(k20022026)},
                        {"TIPO REF. CP", 1}, {"NUMERO REF.", 55}}),           // 15
            compra(123),                                                    // 16
            compra(15, {{"TIPO CP", "03"}, {"SERIE CP", "B001"}, {"FECHA EMISION", "01/03/2025"},
                        {"FECHA VTO", "31/03/2026"}, {"TIPO DOC.", 1},
                        {"NUMERO DOC.", "07654321"}}),                        // 17
        },
        kPlantillaCompras, "Compras RCE", "20123456789");

    // Row 0 stands for the taxpayer, whose RUC comes from the run and not from the sheet. Row 9 is
    // dated after the period and is rejected, while row 10 is merely old and is left to be looked
    // at: the same rule has two gravities.
    EXPECT_EQ(halladas(r), (std::vector<Hallada>{
                               {0, "RUC", "ruc-contribuyente", "rechazo"},
                               {3, "NUMERO DOC.", "ruc-contraparte", "rechazo"},
                               {5, "NUMERO DOC.", "dni", "rechazo"},
                               {5, "TIPO DOC.", "factura-sin-ruc", "revisar"},
                               {6, "NUMERO DOC.", "documento-identidad", "revisar"},
                               {6, "TIPO DOC.", "factura-sin-ruc", "revisar"},
                               {7, "NUMERO CP", "requerido", "rechazo"},
                               {8, "FECHA EMISION", "fecha-invalida", "rechazo"},
                               {9, "FECHA EMISION", "fecha-fuera-de-periodo", "rechazo"},
                               {10, "FECHA EMISION", "fecha-fuera-de-periodo", "revisar"},
                               {11, "FECHA VTO", "vencimiento", "revisar"},
                               {12, "SERIE CP", "serie", "revisar"},
                               {13, "IGV", "igv", "revisar"},
                               {14, "IMPORTE TOTAL", "total", "revisar"},
                               {15, "SERIE REF.", "referencia", "rechazo"},
                               {15, "IMPORTE TOTAL", "signo-nota", "revisar"},
                               {16, "NUMERO CP", "duplicado", "rechazo"},
                           }));
    // The eight are in rows 0, 3, 5, 7, 8, 9, 15 and 16. Rows 5 and 15 also have a "revisar" each,
    // which does not count.
    EXPECT_EQ(r.rechazos(), 8u);
    EXPECT_EQ(r.observaciones[0].valor, "20123456789");
    // The suggested digit follows from the first ten: with weights 5 4 3 2 7 6 5 4 3 2, 2012345678
    // adds up to 148, 148 mod 11 is 5, and 11 - 5 is 6. It is put as a condition because the
    // mistake may be in any of the other digits.
    EXPECT_EQ(r.observaciones[0].mensaje,
              "El RUC 20123456789 no es válido: revíselo en el comprobante o en la Consulta RUC "
              "de SUNAT. Si sus diez primeros dígitos estuvieran bien, el último sería 6");
    EXPECT_EQ(en_fila(r, 3, "ruc-contraparte")->mensaje,
              "El RUC 20987654321 no es válido: revíselo en el comprobante o en la Consulta RUC "
              "de SUNAT. Si sus diez primeros dígitos estuvieran bien, el último sería 6");
    // The number is filled up to eight digits with zeros on the left, so 1234567 is offered as
    // 01234567.
    EXPECT_EQ(en_fila(r, 5, "dni")->mensaje,
              "El DNI 1234567 tiene 7 dígitos: si empieza con 0, Excel le quitó ese cero al "
              "tomarlo como número; escríbalo como texto, con sus 8 dígitos (01234567)");
    // The value as typed: the text of an unreadable date, a typed date as dd/mm/aaaa.
    EXPECT_EQ(en_fila(r, 8, "fecha-invalida")->valor, "31/02/2026");
    // The sheet has a day count here, one less than 05/03/2026, and the observation gives it as a
    // person would read it.
    EXPECT_EQ(en_fila(r, 11, "vencimiento")->valor, "04/03/2026");
    // Twelve months back from 202603 is March 2025, so 28/02/2025 misses it by a day. Row 17,
    // dated 01/03/2025, is not observed.
    EXPECT_EQ(en_fila(r, 10, "fecha-fuera-de-periodo")->mensaje,
              "La fecha de emisión 28/02/2025 es de más de 12 meses antes del periodo 202603: "
              "anotado tan tarde, el comprobante puede perder el crédito fiscal del IGV; revise si "
              "aún puede anotarse");
    EXPECT_EQ(en_fila(r, 13, "igv")->mensaje,
              "El IGV 15.00 no corresponde a la base imponible 100.00: con 18 % sería 18.00 y "
              "con 10 % sería 10.00");
    // Only the missing cell is named, in the singular, since the date, type and number of the
    // reference are there. The sales test below covers the plural.
    EXPECT_EQ(en_fila(r, 15, "referencia")->mensaje,
              "Falta SERIE REF.: el comprobante de tipo 07 debe indicar la fecha, el tipo, la "
              "serie y el número del comprobante que modifica");
    // Row 16 is built by the same call as row 2, so every cell is equal and the first of the two
    // is the one named.
    EXPECT_EQ(en_fila(r, 16, "duplicado")->mensaje,
              "El comprobante 01 F001-123 ya aparece en la fila 2: quite una de las dos filas");
}

TEST_F(Revisar, LibroLimpioSinObservaciones) {
    // The second purchase has a rate of 3.75, which is ordinary in a register without a currency
    // column and must not be observed.
    const Revision r = revisar({compra(1), compra(2, {{"TIPO CAMBIO", 3.75}}), compra(3)},
                               kPlantillaCompras, "Compras RCE");
    EXPECT_TRUE(r.observaciones.empty()) << testing::PrintToString(halladas(r));
}

// Every cell of a template row left empty: a row the register would still send, observed
// once rather than for each thing it lacks.
TEST_F(Revisar, FilaVaciaEntreDatos) {
    // The empty braces are a row with no cells at all. It lies between two full rows, so it cannot
    // be taken for the end of the data.
    const Revision r = revisar({compra(1), {}, compra(2)}, kPlantillaCompras, "Compras RCE");
    EXPECT_EQ(halladas(r), (std::vector<Hallada>{{3, "TIPO CP", "fila-vacia", "rechazo"}}));
}

TEST_F(Revisar, VentasUnaFallaPorRegla) {
    // Shared by rows 7 and 9 so that they differ in the total alone.
    const CeldasLibro descuento = {{"DSCTO BASE IMPONIBLE", 10}, {"DSCTO IGV", 1.8}};
    // Discounts may be typed with either sign: rows 7 and 8 both reach 100 - 10 + 18 - 1.8 =
    // 106.20. Rows 6 and 12 are receipts for 944 that differ in having a customer, and rows 3 and
    // 10 are in dollars without and with a rate. Row 5 is from February: in sales an earlier month
    // is already observed, where purchases are given twelve.
    const Revision r = revisar(
        {
            venta(1),                                                         // 2
            venta(2, {{"MONEDA", "USD"}}),                                     // 3
            venta(3, {{"TIPO CAMBIO", 3.75}}),                                 // 4
            venta(4, {{"FECHA EMISION", fecha_excel(k20022026)}}),            // 5
            venta(5, {{"TIPO CP", 3}, {"SERIE CP", "B001"}, {"TIPO DOC.", 0},
                      {"NUMERO DOC.", "-"}, {"BASE IMP OP GRAV", 800}, {"IGV", 144},
                      {"IMPORTE TOTAL CP", 944}}),                             // 6
            con(venta(6, descuento), {{"IMPORTE TOTAL CP", 106.2}}),           // 7
            venta(7, {{"DSCTO BASE IMPONIBLE", -10}, {"DSCTO IGV", -1.8},
                      {"IMPORTE TOTAL CP", 106.2}}),                           // 8
            con(venta(8, descuento), {{"IMPORTE TOTAL CP", 200}}),             // 9
            venta(9, {{"MONEDA", "USD"}, {"TIPO CAMBIO", 3.5}}),              // 10
            venta(10, {{"TIPO CP", 7}}),                                       // 11
            venta(11, {{"TIPO CP", 3}, {"SERIE CP", "B001"}, {"TIPO DOC.", 1},
                       {"NUMERO DOC.", "12345678"}, {"BASE IMP OP GRAV", 800},
                       {"IGV", 144}, {"IMPORTE TOTAL CP", 944}}),              // 12
        },
        kPlantillaVentas, "Ventas RVIE");

    EXPECT_EQ(halladas(r), (std::vector<Hallada>{
                               {3, "MONEDA", "moneda", "rechazo"},
                               {4, "TIPO CAMBIO", "moneda", "revisar"},
                               {5, "FECHA EMISION", "fecha-fuera-de-periodo", "revisar"},
                               {6, "NUMERO DOC.", "boleta-sin-cliente", "revisar"},
                               {9, "IMPORTE TOTAL CP", "total", "revisar"},
                               {11, "FECHA REF CP", "referencia", "rechazo"},
                               {11, "IMPORTE TOTAL CP", "signo-nota", "revisar"},
                           }));
    EXPECT_EQ(en_fila(r, 4, "moneda")->mensaje,
              "La moneda es PEN pero hay un tipo de cambio 3.750: bórrelo o corrija la moneda");
    // All four reference cells are empty, so they are listed together in one observation under the
    // first of them, not in four.
    EXPECT_EQ(en_fila(r, 11, "referencia")->mensaje,
              "Faltan FECHA REF CP, TIPO REF CP, SERIE REF CP y NUMERO REF CP: el comprobante "
              "de tipo 07 debe indicar la fecha, el tipo, la serie y el número del comprobante "
              "que modifica");
    // Since the sign of a discount is uncertain, both sums are given: 118 - 11.80 = 106.20 and 118
    // + 11.80 = 129.80. The total is observed because 200 is neither.
    EXPECT_EQ(en_fila(r, 9, "total")->mensaje,
              "El importe total 200.00 no coincide con la suma de sus montos: 106.20 restando "
              "los descuentos, o 129.80 sumándolos");
}

TEST_F(Revisar, NoDomiciliadosUnaFallaPorRegla) {
    // Row 3 has the wrong net income, but its 270 is 30 % of that 900, so the withholding is not
    // observed as well. Rows 5 and 6 both repeat number 1; row 6 has another supplier's name and
    // is no duplicate, so the name is part of the key here.
    const Revision r = revisar(
        {
            no_domiciliado(1),                                                   // 2
            no_domiciliado(2, {{"RENTA NETA", 900}, {"IMPUESTO RETENIDO", 270}}),  // 3
            no_domiciliado(3, {{"IMPUESTO RETENIDO", 250}}),                       // 4
            no_domiciliado(1),                                                   // 5
            no_domiciliado(1, {{"APELLIDOS Y NOMBRES", "OTRA LTD"}}),              // 6
            no_domiciliado(5, {{"TIPO CP", Cell()}}),                             // 7
            // An old foreign invoice is recorded when it and its tax are.
            no_domiciliado(6, {{"FECHA DE EMISION", "15/01/2025"}}),               // 8
            no_domiciliado(7, {{"FECHA DE EMISION", "01/04/2026"}}),               // 9
        },
        kPlantillaNoDomiciliados, "No domiciliados");

    EXPECT_EQ(halladas(r), (std::vector<Hallada>{
                               {3, "RENTA NETA", "renta-neta", "revisar"},
                               {4, "IMPUESTO RETENIDO", "retencion", "revisar"},
                               {5, "NUMERO CP", "duplicado", "rechazo"},
                               {7, "TIPO CP", "requerido", "rechazo"},
                               {9, "FECHA DE EMISION", "fecha-fuera-de-periodo", "rechazo"},
                           }));
}

// Totals in soles: a purchase with a rate is in a foreign currency; a sale only when
// MONEDA says so.
TEST_F(Revisar, ResumenEnSolesPorTipo) {
    // The second purchase counts at its rate: 100 * 3.75 + 100 gives the 475.00 of type 01, and 18
    // * 3.75 + 18 the 85.50. The receipt has its own line, and the last line adds up both types.
    const Revision compras = revisar(
        {compra(1), compra(2, {{"TIPO CAMBIO", 3.75}}),
         compra(3, {{"TIPO CP", 3}, {"SERIE CP", "B001"}, {"BASE IMPONIBLE", 50}, {"IGV", 9},
                    {"IMPORTE TOTAL", 59}})},
        kPlantillaCompras, "Compras RCE");
    EXPECT_EQ(resumen_de(compras), (std::vector<FilaDeResumen>{{"01", 2, "475.00", "85.50", "560.50"},
                                                               {"03", 1, "50.00", "9.00", "59.00"},
                                                               {"TOTAL", 3, "525.00", "94.50", "619.50"}}));

    // Both sales have a rate of 3.5 but only the first is in dollars: 350 + 100 is 450.00. Had the
    // rate alone decided, as in purchases, the base would be 700.00.
    const Revision ventas = revisar(
        {venta(1, {{"MONEDA", "USD"}, {"TIPO CAMBIO", 3.5}}), venta(2, {{"TIPO CAMBIO", 3.5}})},
        kPlantillaVentas, "Ventas RVIE");
    // The line with the totals is the last of the summary, after those of the types.
    EXPECT_EQ(fila_de_resumen(ventas.resumen.back()),
              (FilaDeResumen{"TOTAL", 2, "450.00", "81.00", "531.00"}));
}

}  // namespace
}  // namespace kestravo::test
