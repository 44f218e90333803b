// leer_hoja: which sheet of the package is read, how its parts are found, and how the
// texts of the shared-string table come out.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "sheet/leer_hoja.h"
#include "support/load_both_ways.h"
#include "support/temp_dir.h"
#include "support/xlsx_builder.h"

namespace kestravo {
namespace {

using test::describe;
using test::describe_rows;
using test::inline_cell;
using test::load_both_ways;
using test::row_xml;
using test::TempDir;
using test::worksheet_xml;
using test::XlsxBuilder;
using Sheet = test::XlsxBuilder::Sheet;

// A worksheet whose only cell, A1, names the sheet it belongs to.
std::string marked_sheet(std::string_view header) {
    // Row 1 supplies the column names, so columnas() on the result tells which sheet was read.
    return worksheet_xml(row_xml(1, inline_cell("A1", header)));
}

// ---------------------------------------------------------------------------------------
// The first worksheet in the workbook's order of sheets.

TEST(LeerHojaPrimeraHoja, SigueElOrdenDelLibroNoElNombreDeLaParte) {
    TempDir dir;
    const auto path = dir.file("orden_distinto_de_archivos.xlsx");
    // Primera comes first in the workbook but has the later part name, sheet2.xml, and the higher
    // relationship id, rId9. Choosing by file name or by id would return DE_LA_SEGUNDA.
    XlsxBuilder()
        .sheets({Sheet{"Primera", "worksheets/sheet2.xml", marked_sheet("DE_LA_PRIMERA"),
                       XlsxBuilder::SheetKind::worksheet, "", "rId9"},
                 Sheet{"Segunda", "worksheets/sheet1.xml", marked_sheet("DE_LA_SEGUNDA"),
                       XlsxBuilder::SheetKind::worksheet, "", "rId2"}})
        .write(path);
    EXPECT_EQ(load_both_ways(path).columnas(), std::vector<std::string>{"DE_LA_PRIMERA"});
}

TEST(LeerHojaPrimeraHoja, HojaDeGraficoNoCuenta) {
    TempDir dir;
    const auto path = dir.file("grafico_primero.xlsx");
    // A chart sheet has no sheetData, only a drawing reached through rId1; the two extra parts
    // below let that reference resolve inside the package.
    const std::string chartsheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<chartsheet "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<sheetPr/><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews>"
        "<drawing r:id=\"rId1\"/></chartsheet>";
    XlsxBuilder()
        .sheets({Sheet{"Grafico", "chartsheets/sheet1.xml", chartsheet,
                       XlsxBuilder::SheetKind::chartsheet, "", ""},
                 Sheet{"Datos", "worksheets/sheet1.xml", marked_sheet("DATOS"),
                       XlsxBuilder::SheetKind::worksheet, "", ""}})
        .part("xl/chartsheets/_rels/sheet1.xml.rels",
              "<?xml version=\"1.0\"?>\n<Relationships "
              "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/"
              "officeDocument/2006/relationships/drawing\" Target=\"../drawings/drawing1.xml\"/>"
              "</Relationships>")
        .part("xl/drawings/drawing1.xml",
              "<?xml version=\"1.0\"?>\n<xdr:wsDr xmlns:xdr=\"http://schemas.openxmlformats.org/"
              "drawingml/2006/spreadsheetDrawing\"/>")
        .write(path);
    // The chart sheet is listed first but is passed over, so the first worksheet is the second
    // entry.
    EXPECT_EQ(load_both_ways(path).columnas(), std::vector<std::string>{"DATOS"});
}

// The parameter is the state given to the first sheet in the workbook's list.
class PrimeraHojaOculta : public ::testing::TestWithParam<const char*> {};

// Hidden sheets keep their place in the order. A reader that skipped them would return VISIBLE.
TEST_P(PrimeraHojaOculta, SeLeeIgual) {
    TempDir dir;
    const auto path = dir.file("primera_oculta.xlsx");
    XlsxBuilder()
        .sheets({Sheet{"Oculta", "worksheets/sheet1.xml", marked_sheet("OCULTA"),
                       XlsxBuilder::SheetKind::worksheet, GetParam(), ""},
                 Sheet{"Visible", "worksheets/sheet2.xml", marked_sheet("VISIBLE"),
                       XlsxBuilder::SheetKind::worksheet, "", ""}})
        .write(path);
    EXPECT_EQ(load_both_ways(path).columnas(), std::vector<std::string>{"OCULTA"});
}

// The state doubles as the test name, which works because both values are plain letters.
INSTANTIATE_TEST_SUITE_P(Estados, PrimeraHojaOculta, ::testing::Values("hidden", "veryHidden"),
                         [](const auto& caso) { return std::string(caso.param); });

TEST(LeerHojaPrimeraHoja, DestinoAbsolutoEnLasRelaciones) {
    TempDir dir;
    const auto path = dir.file("destino_absoluto.xlsx");
    // A target that starts with a slash is resolved from the root of the package, while those in
    // the other tests are relative to the xl folder. Joining this one to xl as well would look for
    // a part that does not exist.
    XlsxBuilder()
        .sheets({Sheet{"Datos", "/xl/worksheets/datos.xml", marked_sheet("DATOS"),
                       XlsxBuilder::SheetKind::worksheet, "", ""}})
        .write(path);
    EXPECT_EQ(load_both_ways(path).columnas(), std::vector<std::string>{"DATOS"});
}

// Writers other than Excel put every element under a namespace prefix.
TEST(LeerHojaPartes, ElementosConPrefijoDeEspacioDeNombres) {
    TempDir dir;
    const auto path = dir.file("prefijo_x.xlsx");
    // The prefix x is bound to the usual spreadsheet namespace, so x:row means the same as row. A
    // comparison of raw tag names would find no cells.
    const std::string ns = "xmlns:x=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    // All four parts that the reader must combine use the prefix. A1 points to shared item 0,
    // whose runs FE and CHA join into FECHA; the text "placeholder" must not show up. A2 has style
    // 1, the second xf, with format 14, so 45296 is read as a date.
    XlsxBuilder()
        .shared_strings({"<t>placeholder</t>"})
        .part(
            "xl/workbook.xml",
            "<?xml version=\"1.0\"?>\n<x:workbook " + ns +
                " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                "<x:sheets><x:sheet name=\"Hoja1\" sheetId=\"1\" r:id=\"rId1\"/></x:sheets>"
                "</x:workbook>")
        .part("xl/styles.xml",
              "<?xml version=\"1.0\"?>\n<x:styleSheet " + ns +
                  "><x:cellXfs count=\"2\"><x:xf numFmtId=\"0\"/><x:xf numFmtId=\"14\"/>"
                  "</x:cellXfs></x:styleSheet>")
        .part("xl/sharedStrings.xml",
              "<?xml version=\"1.0\"?>\n<x:sst " + ns +
                  "><x:si><x:r><x:t>FE</x:t></x:r><x:r><x:t>CHA</x:t></x:r></x:si></x:sst>")
        .part("xl/worksheets/sheet1.xml",
              "<?xml version=\"1.0\"?>\n<x:worksheet " + ns +
                  "><x:sheetData>"
                  "<x:row r=\"1\"><x:c r=\"A1\" t=\"s\"><x:v>0</x:v></x:c>"
                  "<x:c r=\"B1\" t=\"inlineStr\"><x:is><x:t>MONTO</x:t></x:is></x:c></x:row>"
                  "<x:row r=\"2\"><x:c r=\"A2\" s=\"1\"><x:v>45296</x:v></x:c>"
                  "<x:c r=\"B2\"><x:v>1.5</x:v></x:c></x:row>"
                  "</x:sheetData></x:worksheet>")
        .write(path);
    const Hoja hoja = load_both_ways(path);
    EXPECT_EQ(hoja.columnas(), (std::vector<std::string>{"FECHA", "MONTO"}));
    EXPECT_EQ(describe_rows(hoja),
              describe_rows({{ValorCelda::fecha(fecha_hora(2024, 1, 5)), ValorCelda::real(1.5)}}));
}

// A worksheet larger than one default chunk, with texts of several UTF-8 lengths, so
// default chunks also end inside tokens and characters.
TEST(LeerHojaPartes, HojaMayorQueUnBloque) {
    TempDir dir;
    const auto path = dir.file("hoja_grande.xlsx");
    std::vector<std::vector<test::Cell>> filas{{"RAZÓN SOCIAL", "Descripción 🚀", "MONTO"}};
    constexpr int kFilas = 6000;
    for (int i = 0; i < kFilas; ++i) {
        // The number in the first text makes every row different, so a lost or shifted row shows
        // up in the comparison. The quarter is exact in binary, so the amounts can be compared
        // without a tolerance.
        filas.push_back(
            {"Compañía Ñandú N° " + std::to_string(i), "東京 " + std::to_string(i % 7), i + 0.25});
    }
    test::write_workbook(path, filas);
    const Hoja hoja = load_both_ways(path);
    EXPECT_EQ(hoja.columnas(),
              (std::vector<std::string>{"RAZÓN SOCIAL", "Descripción 🚀", "MONTO"}));
    // Has to stop the test on a mismatch, because the loop below indexes rows up to 5999.
    ASSERT_EQ(hoja.num_filas(), static_cast<std::size_t>(kFilas));
    // First, middle and last row. For 3001 the texts end in 3001 and 5, since 3001 % 7 is 5, and
    // the amount is 3001.25.
    for (const std::size_t i : {std::size_t{0}, std::size_t{3001}, std::size_t{kFilas - 1}}) {
        const std::string razon = "Compañía Ñandú N° " + std::to_string(i);
        const std::string descripcion = "東京 " + std::to_string(i % 7);
        // The expected side is a table of one row, so its entry 0 is compared with entry i of the
        // sheet.
        EXPECT_EQ(describe_rows(hoja)[i],
                  describe_rows({{ValorCelda::texto(razon), ValorCelda::texto(descripcion),
                                  ValorCelda::real(static_cast<double>(i) + 0.25)}})[0])
            << "fila " << i;
    }
}

// ---------------------------------------------------------------------------------------
// Shared strings: the text of one <si> item.

struct CasoCadena {
    // Used as the test name too, so it must be unique here and have only letters, digits and
    // underscores.
    const char* nombre;
    // Goes into the package as XML, not as plain text, so a case must escape its own & and <
    // characters.
    std::string item;  // inner XML of <si>
    // An item without text is expected as vacio, not as an empty texto.
    ValorCelda esperado;
};

// Must stay in the namespace of CasoCadena, or GoogleTest will not find it when it prints a
// parameter.
void PrintTo(const CasoCadena& caso, std::ostream* os) {
    *os << caso.nombre;
}

class CadenaCompartida : public ::testing::TestWithParam<CasoCadena> {};

// Places the item under test in A2 as shared index 1 and reads it back through the column VALOR.
TEST_P(CadenaCompartida, DaElTextoDelItem) {
    TempDir dir;
    const auto path = dir.file("cadena_compartida.xlsx");
    // Item 0 is the header; B2 keeps row 2 a row even when A2 turns out blank.
    XlsxBuilder()
        .shared_strings({"<t>VALOR</t>", GetParam().item, "<t>relleno</t>"})
        .rows(row_xml(1, test::shared_cell("A1", 0) + inline_cell("B1", "OTRA")) +
              row_xml(2, test::shared_cell("A2", 1) + test::shared_cell("B2", 2)))
        .write(path);
    const Hoja hoja = load_both_ways(path);
    // Stops here if row 2 was dropped, since fila(0) below needs it.
    ASSERT_EQ(hoja.num_filas(), 1u);
    EXPECT_EQ(describe(hoja.fila(0).valor("VALOR")), describe(GetParam().esperado));
}

// Runs join in order with their blanks kept: "Fact", "ura " and "F001" give "Factura F001".
// Phonetic text inside rPh is left out, even between two runs. An escape is _x, four hex digits in
// either case and a closing underscore, so CTA_x_12 is left alone. Decoding is a single pass:
// _x005F_ gives an underscore, and the x000D_ after it stays as text instead of forming a new
// escape. In RetornoDeCarroEscapado the decoded carriage return precedes a real line feed, hence
// \r\n.
INSTANTIATE_TEST_SUITE_P(
    Cadenas, CadenaCompartida,
    ::testing::Values(
        CasoCadena{"TextoSimple", "<t>Factura</t>", ValorCelda::texto("Factura")},
        CasoCadena{"TramosConFormatoSeConcatenan",
                   "<r><rPr><b/><sz val=\"11\"/></rPr><t>Fact</t></r>"
                   "<r><t xml:space=\"preserve\">ura </t></r><r><rPr><i/></rPr><t>F001</t></r>",
                   ValorCelda::texto("Factura F001")},
        CasoCadena{"LecturaFoneticaSeIgnora",
                   "<t>東京</t><rPh sb=\"0\" eb=\"2\"><t>トウキョウ</t></rPh>"
                   "<phoneticPr fontId=\"1\" type=\"noConversion\"/>",
                   ValorCelda::texto("東京")},
        CasoCadena{"FoneticaEntreTramos",
                   "<r><t>東</t></r><rPh sb=\"0\" eb=\"1\"><t>トウ</t></rPh><r><t>京</t></r>",
                   ValorCelda::texto("東京")},
        CasoCadena{"RetornoDeCarroEscapado", "<t>linea 1_x000D_\nlinea 2</t>",
                   ValorCelda::texto("linea 1\r\nlinea 2")},
        CasoCadena{"GuionBajoEscapadoNoSeDecodificaDosVeces", "<t>_x005F_x000D_</t>",
                   ValorCelda::texto("_x000D_")},
        CasoCadena{"EscapeEnMinusculas", "<t>a_x00e9_b</t>", ValorCelda::texto("aéb")},
        CasoCadena{"GuionBajoSinEscape", "<t>CTA_x_12</t>", ValorCelda::texto("CTA_x_12")},
        CasoCadena{"EntidadesYReferenciasNumericas",
                   "<t>A &amp; B &lt;S.A.C.&gt; &#233;&#x20AC;</t>",
                   ValorCelda::texto("A & B <S.A.C.> é€")},
        CasoCadena{"BlancosConservados", "<t xml:space=\"preserve\">  F001 </t>",
                   ValorCelda::texto("  F001 ")},
        CasoCadena{"ItemVacioEsBlanco", "<t/>", ValorCelda::vacio()},
        CasoCadena{"TramosVaciosSonBlanco", "<r><t></t></r><r><t/></r>", ValorCelda::vacio()}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

}  // namespace
}  // namespace kestravo
