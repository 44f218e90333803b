// What the conversion would not carry as typed: each check on a small workbook with one
// planted fault per row among clean rows, and the clean rows silent.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "revision/revision_de_prueba.h"
#include "run/procesar.h"

namespace kestravo::test {
namespace {

// Feeds small in-memory workbooks to the review of purchases, sales and non-domiciled registers
// and compares what it reports. A test passes rows, the template's headings and the register's
// name to revisar, then reads the Revision that comes back: halladas reduces the findings to row,
// column, code and severity, and the messages and totals are compared separately. Row numbers are
// the sheet's, so headings are row 1 and the first data row is 2. One test runs procesar on a
// written workbook instead, to tie the findings to the real conversion.
std::vector<std::string> con_encabezados(std::vector<std::string> encabezados,
                                         const std::vector<std::pair<std::string, std::string>>& cambios) {
    // Changes apply in order, so a later pair can match a heading that an earlier pair has just
    // produced. A name that matches nothing is passed over silently, which means a misspelt one
    // leaves the template as it was.
    for (const auto& [de, a] : cambios) {
        for (std::string& e : encabezados) {
            if (e == de) e = a;
        }
    }
    return encabezados;
}

TEST_F(Revisar, ComprasLoQueElRegistroNoEscribiriaComoSeTecleo) {
    // Rows 6 and 11 are near misses that must stay silent: a dash or a blank as an amount, and a
    // supplier name with spaces around it. Row 12 has amounts that add up but nothing that
    // identifies a document, so it is to be treated like the empty row 7.
    const Revision r = revisar(
        {
            compra(1),                                                        // 2
            compra(2, {{"RAZON SOCIAL", "ACME | SAC"}}),                       // 3
            compra(3, {{"RAZON SOCIAL", "ACME\nSAC"}}),                       // 4
            compra(4, {{"IGV", "1,180.00"}, {"OTROS", "S/ 100"}, {"VALOR ADQ. NO GRAV.", "cero"}}),  // 5
            compra(5, {{"OTROS", "-"}, {"VALOR ADQ. NO GRAV.", " "}}),         // 6
            {},                                                               // 7
            compra(6, {{"RAZON SOCIAL", "SERVICIOS 2.0"}}),                    // 8
            compra(7, {{"SERIE REF.", 1}}),                                    // 9
            compra(8),                                                        // 10
            compra(9, {{"RAZON SOCIAL", "  ACME  "}}),                         // 11
            {{"BASE IMPONIBLE", 300}, {"IGV", 54}, {"IMPORTE TOTAL", 354}},   // 12
        },
        kPlantillaCompras, "Compras RCE");

    // The comparison covers the whole list, so an extra finding or a changed order fails too. Row
    // 5 was typed as IGV, OTROS, VALOR ADQ. NO GRAV. but is reported with OTROS last; the indexes
    // 3 and 4 used below depend on that order.
    EXPECT_EQ(halladas(r), (std::vector<Hallada>{
                               {3, "RAZON SOCIAL", "barra", "rechazo"},
                               {4, "RAZON SOCIAL", "barra", "rechazo"},
                               {5, "IGV", "monto-ilegible", "rechazo"},
                               {5, "VALOR ADQ. NO GRAV.", "monto-ilegible", "rechazo"},
                               {5, "OTROS", "monto-ilegible", "rechazo"},
                               {7, "TIPO CP", "fila-vacia", "rechazo"},
                               {8, "RAZON SOCIAL", "normalizacion", "revisar"},
                               {9, "SERIE REF.", "normalizacion", "revisar"},
                               {12, "TIPO CP", "fila-vacia", "rechazo"},
                           }));
    EXPECT_EQ(en_fila(r, 3, "barra")->mensaje,
              "El texto contiene «|», que separa los campos del registro: la conversión "
              "rechazaría el libro entero. Quítelo o cámbielo por otro carácter");
    // A line break shares the code barra with the separator, so the message is what tells the user
    // which character to remove.
    EXPECT_EQ(en_fila(r, 4, "barra")->mensaje,
              "El texto contiene un salto de línea, que partiría el registro en dos líneas: la "
              "conversión rechazaría el libro entero. Escríbalo en una sola línea");
    EXPECT_EQ(en_fila(r, 5, "monto-ilegible")->mensaje,
              "El importe 1,180.00 no se puede leer como número y el registro escribiría 0.00: "
              "escriba el importe como número, sin separador de miles ni símbolo: 1180.00");
    // The amount it was meant to be, where the text tells.
    EXPECT_EQ(r.observaciones[3].mensaje,
              "El importe cero no se puede leer como número y el registro escribiría 0.00: "
              "escriba el importe como número, sin separador de miles ni símbolo (como 1180.00)");
    // Here the currency symbol can be dropped and 100.00 remains to suggest, whereas «cero» above
    // holds no digits and gets a general example instead.
    EXPECT_EQ(r.observaciones[4].mensaje,
              "El importe S/ 100 no se puede leer como número y el registro escribiría 0.00: "
              "escriba el importe como número, sin separador de miles ni símbolo: 100.00");
    EXPECT_EQ(en_fila(r, 8, "normalizacion")->mensaje,
              "El registro escribirá SERVICIOS 2 en lugar de SERVICIOS 2.0: revise si así es "
              "correcto");
    EXPECT_EQ(en_fila(r, 9, "normalizacion")->mensaje,
              "El registro escribirá 1.0 en lugar de 1: la columna tiene celdas vacías y todos "
              "sus demás valores son números (también los escritos como texto), así que se leen "
              "con decimales y sin ceros a la izquierda; compruebe este dato en el registro");

    // The rows without a document stay out of the totals; the unreadable IGV counts as 0.
    const TotalPorTipo& total = r.resumen.back();
    // Twelve is the last row, less the heading and rows 7 and 12, which leaves compra(1) to
    // compra(9). Eight of them carry an IGV of 18.00 and row 5 adds 0, so the sum is 144.00; the
    // 54 of row 12 must not appear in it.
    EXPECT_EQ(total.documentos, 9u);
    EXPECT_EQ(texto_de_centimos(total.igv), "144.00");
}

// What the checks above call a fault is exactly what the conversion stops at or writes
// otherwise: the "|" row is refused, and the unreadable amount written as 0.00.
TEST_F(Revisar, LaConversionConfirmaLoObservado) {
    const std::filesystem::path libro = dir_.file("libro.xlsx");
    AvisosGrabados avisos;
    write_workbook(libro, filas_del_libro({compra(1, {{"RAZON SOCIAL", "ACME | SAC"}})}));
    EXPECT_FALSE(procesar({libro.string(), "Compras RCE", kRucValido, "202603", "MI EMPRESA"}, avisos).exito);

    // The same path is written again, so the second run reads this row and not the refused one.
    write_workbook(libro, filas_del_libro({compra(1, {{"IGV", "S/ 18"}})}));
    const ResultadoProceso hecho =
        procesar({libro.string(), "Compras RCE", kRucValido, "202603", "MI EMPRESA"}, avisos);
    // A fatal check, because the next line reads the output whose path comes from this result.
    ASSERT_TRUE(hecho.exito);
    // Base and IGV are searched as neighbours: a bare 0.00 could match some other amount of the
    // line and prove nothing about the IGV.
    EXPECT_NE(leer_archivo(hecho.ruta_completa).find("|100.00|0.00|"), std::string::npos);
}

TEST_F(Revisar, ColumnaDesconocidaYLaQueParece) {
    std::vector<std::string> con_notas =
        con_encabezados(kPlantillaCompras, {{"IGV", "IGV 18%"}, {"NUMERO DETRACCION", "N° Detracción"}});
    con_notas.push_back("NOTAS");
    con_notas.push_back("PERIODO");  // the run's own: not unknown
    std::vector<CeldasLibro> filas;
    // The rows are taken by value because the elements of a braced list are const, and the loop
    // below renames a column inside them. Without that rename the cells would still be keyed by
    // IGV, a heading this sheet no longer has.
    for (CeldasLibro fila : {compra(1), compra(2)}) {
        for (auto& [columna, celda] : fila) {
            if (columna == "IGV") columna = "IGV 18%";
        }
        filas.push_back(fila);
    }
    const Revision conocida = revisar(filas, con_notas, "Compras RCE");
    // Row 1 is the heading row, and the column is named as typed, not as in the template. Losing
    // the IGV is a rejection, while the other two headings merely ask for a look.
    EXPECT_EQ(halladas(conocida), (std::vector<Hallada>{
                                      {1, "IGV 18%", "columna-desconocida", "rechazo"},
                                      {1, "N° Detracción", "columna-desconocida", "revisar"},
                                      {1, "NOTAS", "columna-desconocida", "revisar"},
                                      // and no total off on every row for the IGV it lacks
                                  }));
    EXPECT_EQ(en_fila(conocida, 1, "columna-desconocida")->mensaje,
              "La columna IGV 18% no es de la plantilla de Compras RCE y no se convertirá: ¿es "
              "IGV? Escriba el encabezado exactamente así");
    // NOTAS is reached by index because three findings share row 1 and the same code. It resembles
    // no heading of the template, so its message offers no replacement.
    EXPECT_EQ(conocida.observaciones[2].mensaje,
              "La columna NOTAS no es de la plantilla de Compras RCE y no se convertirá: si es un "
              "dato del registro, escriba su encabezado como en la plantilla; si no, puede dejarla");
}

// A field the register writes untrimmed keeps the blanks around a text; the currency's
// blanks are its own rule's.
TEST_F(Revisar, VentasEspaciosQueElRegistroConserva) {
    // The second sale is the counterpart: a leading space in SERIE CP must bring no finding, so a
    // check that flagged padded text in whatever column would fail here.
    const Revision r = revisar({venta(1, {{"SERIE REF CP", "F001 "}}), venta(2, {{"SERIE CP", " F001"}})},
                               kPlantillaVentas, "Ventas RVIE");
    EXPECT_EQ(halladas(r), (std::vector<Hallada>{{2, "SERIE REF CP", "normalizacion", "revisar"}}));
    EXPECT_EQ(r.observaciones[0].mensaje,
              "El registro escribirá el texto con los espacios que tiene al principio o al "
              "final: bórrelos");
}

// A code or whole-number field the register cannot write as a number is left empty.
TEST_F(Revisar, CodigoQueElRegistroDejariaVacio) {
    // Row 4 is a credit note with its reference and negative amounts filled in, so that the
    // unreadable NUMERO REF CP is its sole fault. Its type is the number 7, which is accepted, as
    // is the dash in TIPO REF CP of row 5.
    const Revision r = revisar(
        {venta(1, {{"TIPO CP", "O1"}}), venta(2, {{"TIPO CP", "FT"}}),
         venta(3, {{"TIPO CP", 7}, {"NUMERO REF CP", "F001-88"}, {"FECHA REF CP", fecha_excel(k05032026)},
                   {"TIPO REF CP", 1}, {"SERIE REF CP", "F001"}, {"BASE IMP OP GRAV", -100},
                   {"IGV", -18}, {"IMPORTE TOTAL CP", -118}}),
         venta(4, {{"TIPO REF CP", "-"}})},
        kPlantillaVentas, "Ventas RVIE");
    EXPECT_EQ(halladas(r), (std::vector<Hallada>{
                               {2, "TIPO CP", "codigo-ilegible", "rechazo"},
                               {3, "TIPO CP", "codigo-ilegible", "rechazo"},
                               {4, "NUMERO REF CP", "codigo-ilegible", "rechazo"},
                           }));
    EXPECT_EQ(r.observaciones[0].mensaje,
              "El registro dejaría vacío TIPO CP: O1 no es un número entero; ¿escribió la letra O "
              "en lugar de un cero? Escriba 01");
}

// The same number on another day or with another amount is two documents, one mistyped:
// deleting a row would lose one.
TEST_F(Revisar, DuplicadoConOtroImporte) {
    // The repeated document adds up by itself, 200 + 36 = 236, so no check on totals can speak up
    // beside the duplicate.
    const Revision r = revisar({compra(7), compra(8), compra(7, {{"BASE IMPONIBLE", 200},
                                                                 {"IGV", 36}, {"IMPORTE TOTAL", 236}})},
                               kPlantillaCompras, "Compras RCE");
    // The finding falls on the later row, 4; the first appearance, row 2, is named in the message
    // alone.
    ASSERT_EQ(halladas(r), (std::vector<Hallada>{{4, "NUMERO CP", "duplicado", "rechazo"}}));
    EXPECT_EQ(r.observaciones[0].mensaje,
              "El comprobante 01 F001-7 ya aparece en la fila 2 con otra fecha o importe: si son "
              "dos comprobantes, corrija el número de uno; si es el mismo, quite una de las dos "
              "filas");
}

TEST_F(Revisar, VentasSinFilasDeDatos) {
    const Revision r = revisar({}, kPlantillaVentas, "Ventas RVIE");
    // The column is empty because the fault belongs to the sheet and not to a cell.
    EXPECT_EQ(halladas(r), (std::vector<Hallada>{{1, "", "sin-filas", "rechazo"}}));
    EXPECT_EQ(r.observaciones[0].mensaje,
              "La hoja de ventas no tiene filas de datos: solo hay encabezados, no hay "
              "comprobantes que convertir. Solo se lee la primera hoja del libro: si los datos "
              "están en otra, muévalos a la primera");
}

// Totals as SUNAT's proposal shows them: discounts net whatever their sign, a row without
// TIPO CP under a name of its own, the non-domiciled IGV from its retention.
TEST_F(Revisar, ResumenConDescuentosYSinTipo) {
    // The first two sales carry the same discount with opposite signs, and both must net to 100 -
    // 10 = 90.00 and 18 - 1.80 = 16.20, which make the 106.20 typed as total.
    const Revision ventas = revisar(
        {venta(1, {{"DSCTO BASE IMPONIBLE", 10}, {"DSCTO IGV", 1.8}, {"IMPORTE TOTAL CP", 106.2}}),
         venta(2, {{"DSCTO BASE IMPONIBLE", -10}, {"DSCTO IGV", -1.8}, {"IMPORTE TOTAL CP", 106.2}}),
         venta(3, {{"TIPO CP", Cell()}})},
        kPlantillaVentas, "Ventas RVIE");
    // Two netted sales give 180.00, 32.40 and 212.40 under 01. The sale without a type still
    // counts as a document, unlike a row with no identification at all, and TOTAL comes last,
    // where other tests fetch it with back().
    EXPECT_EQ(resumen_de(ventas), (std::vector<FilaDeResumen>{{"(sin tipo)", 1, "100.00", "18.00", "118.00"},
                                                              {"01", 2, "180.00", "32.40", "212.40"},
                                                              {"TOTAL", 3, "280.00", "50.40", "330.40"}}));

    const Revision no_dom = revisar({no_domiciliado(1, {{"MONTO RETENCION IGV", 180}})},
                                    kPlantillaNoDomiciliados, "No domiciliados");
    EXPECT_EQ(texto_de_centimos(no_dom.resumen.back().igv), "180.00");
}

}  // namespace
}  // namespace kestravo::test
