// leer_hoja and contar_filas reading the rows in runs on helper threads: whatever falls at
// the cut between two runs, the sheet and the failures are those of a read on one thread
// (load_both_ways and failure_both_ways read every case whole, byte by byte, and with each
// row as a run of its own).

#include <gtest/gtest.h>

#include <string>

#include "sheet/base/fallo.h"
#include "support/load_both_ways.h"
#include "support/temp_dir.h"
#include "support/xlsx_builder.h"

namespace kestravo {
namespace {

using test::inline_cell;
using test::number_cell;
using test::row_xml;
using test::TempDir;
using test::XlsxBuilder;

const std::string kEncabezado = row_xml(1, inline_cell("A1", "SERIE") + inline_cell("B1", "MONTO"));

std::string fila(int r, std::string_view serie, std::string_view monto) {
    const std::string n = std::to_string(r);
    return row_xml(r, inline_cell("A" + n, serie) + number_cell("B" + n, monto));
}

struct CasoTramos {
    const char* nombre;
    std::string filas;  // under the header
};

class LeidaEnTramos : public ::testing::TestWithParam<CasoTramos> {};

TEST_P(LeidaEnTramos, DaLaMismaHoja) {
    TempDir dir;
    const auto path = dir.file("tramos.xlsx");
    XlsxBuilder().rows(kEncabezado + GetParam().filas).write(path);
    const Hoja hoja = test::load_both_ways(path);
    EXPECT_GT(hoja.num_filas(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Filas, LeidaEnTramos,
    ::testing::Values(
        CasoTramos{"Seguidas", fila(2, "F001", "1") + fila(3, "F002", "2") + fila(4, "F003", "3")},
        // What looks like a row's end inside a comment, a CDATA section or a text.
        CasoTramos{"FinDeFilaEnComentario",
                   fila(2, "F001", "1") + "<!-- </row><row r=\"9\"><c r=\"A9\"/></row> -->" +
                       fila(3, "F002", "2")},
        CasoTramos{"FinDeFilaEnCdata",
                   "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t><![CDATA[a</row>b]]></t></is></c></row>" +
                       fila(3, "F002", "2")},
        CasoTramos{"FinDeFilaEscapado", fila(2, "&lt;/row&gt;", "1") + fila(3, "x</row>", "2")},
        // Rows that take their number from the row before, across a cut.
        CasoTramos{"FilasSinNumero",
                   fila(2, "F001", "1") + "<row><c t=\"inlineStr\"><is><t>F002</t></is></c></row>" +
                       "<row><c t=\"inlineStr\"><is><t>F003</t></is></c></row>"},
        // A later row that writes over an earlier one, and rows out of order.
        CasoTramos{"FilasDesordenadas",
                   fila(5, "F005", "5") + fila(2, "F002", "2") + fila(5, "F005b", "50") + fila(3, "F003", "3")},
        CasoTramos{"FilaUnoRepetida", fila(2, "F001", "1") + row_xml(1, inline_cell("C1", "TOTAL")) +
                                          fila(3, "F002", "2")},
        CasoTramos{"CeldasFueraDeFila", fila(2, "F001", "1") + "<c r=\"A3\" t=\"inlineStr\"><is><t>suelta</t></is></c>" +
                                            fila(4, "F004", "4")},
        CasoTramos{"EspaciosYSaltosEntreFilas",
                   fila(2, "F001", "1") + "\r\n  \n" + fila(3, "F002", "2") + "\r\n"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// A worksheet whose elements carry a prefix: runs are cut at "</x:row>" and read inside the
// prefixed elements.
TEST(LeidaEnTramos, ConPrefijoDeEspacioDeNombres) {
    TempDir dir;
    const auto path = dir.file("prefijo.xlsx");
    const std::string ns = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
    std::string filas;
    for (int r = 1; r <= 4; ++r) {
        const std::string n = std::to_string(r);
        filas += "<x:row r=\"" + n + "\"><x:c r=\"A" + n + "\" t=\"inlineStr\"><x:is><x:t>v" + n +
                 "</x:t></x:is></x:c></x:row>";
    }
    XlsxBuilder()
        .part("xl/worksheets/sheet1.xml",
              "<?xml version=\"1.0\"?><x:worksheet xmlns:x=\"" + ns + "\"><x:sheetData>" + filas +
                  "</x:sheetData></x:worksheet>")
        .write(path);
    const Hoja hoja = test::load_both_ways(path);
    EXPECT_EQ(hoja.num_filas(), 3u);
}

// A fault in a later row is described with the line and column of a read on one thread.
TEST(LeidaEnTramos, ElFalloDeUnaFilaPosteriorEsElMismo) {
    const struct {
        const char* nombre;
        std::string filas;
    } casos[] = {
        {"XmlMalFormado", fila(2, "F001", "1") + "\n" + fila(3, "F002", "2") + "\n<row r=\"4\"><c r=\"A4\"></row>"},
        {"NumeroNoValido", fila(2, "F001", "1") + "\n" + fila(3, "F002", "x1")},
        {"FinDeHojaCambiado", fila(2, "F001", "1") + "</sheetData><sheetData>" + fila(3, "F002", "2") + "</row>"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        TempDir dir;
        const auto path = dir.file("fallo.xlsx");
        XlsxBuilder().rows(kEncabezado + "\n" + caso.filas).write(path);
        const std::optional<Fallo> fallo = test::failure_both_ways(path);
        ASSERT_TRUE(fallo.has_value());
        EXPECT_EQ(fallo->tipo(), TipoFallo::error_lectura);
    }
}

}  // namespace
}  // namespace kestravo
