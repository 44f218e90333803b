// leer_hoja and contar_filas: where rows and cells are placed, which rows count, and how
// the header row names the columns.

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

using test::count_both_ways;
using test::describe_rows;
using test::inline_cell;
using test::load_both_ways;
using test::number_cell;
using test::row_xml;
using test::TempDir;
using test::XlsxBuilder;

// Expected value for a cell that is not stored, and also for an error cell such as #REF! once it
// is read as data.
const ValorCelda kVacio = ValorCelda::vacio();

// Expected form of a whole number in a column with no blank data cell. Where the column has a
// blank, the tests below spell the same number as ValorCelda::real, so adding or removing a gap in
// a test's data changes which of the two it must expect.
ValorCelda entero(std::int64_t n) {
    return ValorCelda::entero(n);
}
ValorCelda texto(std::string_view t) {
    return ValorCelda::texto(t);
}

// ---------------------------------------------------------------------------------------
// Placement of stored cells and rows.

TEST(LeerHojaFilas, CeldasYFilasAusentesSonVacias) {
    TempDir dir;
    const auto path = dir.file("celdas_dispersas.xlsx");
    // Only seven cells are stored: the header, B2, D2 and A5. Everything else in the expected
    // table has to come from the positions in the references.
    XlsxBuilder()
        .rows(row_xml(1, inline_cell("A1", "A") + inline_cell("B1", "B") + inline_cell("C1", "C") +
                             inline_cell("D1", "D")) +
              row_xml(2, number_cell("B2", "1") + inline_cell("D2", "x")) +
              // rows 3 and 4 are not stored
              row_xml(5, number_cell("A5", "2")))
        .write(path);
    const Hoja hoja = load_both_ways(path);
    EXPECT_EQ(hoja.columnas(), (std::vector<std::string>{"A", "B", "C", "D"}));
    // Row 1 gives the names, so entry 0 is sheet row 2 and entry 3 is sheet row 5. The unstored
    // rows 3 and 4 become full-width blank rows. The 1 in B and the 2 in A are expected as real
    // because blanks share their columns.
    EXPECT_EQ(describe_rows(hoja), describe_rows({{kVacio, ValorCelda::real(1), kVacio, texto("x")},
                                                  {kVacio, kVacio, kVacio, kVacio},
                                                  {kVacio, kVacio, kVacio, kVacio},
                                                  {ValorCelda::real(2), kVacio, kVacio, kVacio}}));
}

TEST(LeerHojaFilas, SinReferenciaLaPosicionSigueALaAnterior) {
    TempDir dir;
    const auto path = dir.file("sin_referencias.xlsx");
    // A cell without a reference goes one column right of the cell before it, or in column A when
    // it opens the row. An unnumbered row goes one below the row before it: here the rows land on
    // 1, 2, 5 and 6.
    XlsxBuilder()
        .rows("<row>" + inline_cell("", "A") + inline_cell("", "B") + inline_cell("", "C") +
              "</row>"
              // r on the first cell only: the next ones follow it
              "<row>" +
              inline_cell("B2", "b2") + inline_cell("", "c2") +
              "</row>"
              // a row numbered further down, then an unnumbered row after it
              + row_xml(5, inline_cell("", "a5") + inline_cell("C5", "c5")) + "<row>" +
              inline_cell("", "a6") + "</row>")
        .write(path);
    const Hoja hoja = load_both_ways(path);
    EXPECT_EQ(hoja.columnas(), (std::vector<std::string>{"A", "B", "C"}));
    // Sheet rows 2 to 6. Row 2 starts at B, so A is blank and c2 falls in C. In row 5 the
    // unreferenced a5 takes A and C5 skips over B. Rows 3 and 4 fill the jump from 2 to 5.
    EXPECT_EQ(describe_rows(hoja), describe_rows({{kVacio, texto("b2"), texto("c2")},
                                                  {kVacio, kVacio, kVacio},
                                                  {kVacio, kVacio, kVacio},
                                                  {texto("a5"), kVacio, texto("c5")},
                                                  {texto("a6"), kVacio, kVacio}}));
}

// Each row below row 2 holds something that is stored but has no content: no cells, styled cells
// without a value, an empty shared or inline text, a formula with no cached result, and a formula
// whose cached text is empty. None of them may survive as a trailing row.
TEST(LeerHojaFilas, FilasSinContenidoAlFinalNoSonFilas) {
    TempDir dir;
    const auto path = dir.file("filas_con_formato_al_final.xlsx");
    XlsxBuilder()
        .cell_formats({4})
        .shared_strings({""})
        .rows(
            row_xml(1, inline_cell("A1", "A") + inline_cell("B1", "B")) +
            row_xml(2, number_cell("A2", "1") + number_cell("B2", "2")) +
            "<row r=\"3\" s=\"1\" customFormat=\"1\" ht=\"20\" customHeight=\"1\"/>" +
            // formatted blank cells reaching further right than the data
            row_xml(4, "<c r=\"A4\" s=\"1\"/><c r=\"F4\" s=\"1\"/>") +
            row_xml(5, test::shared_cell("A5", 0) +
                           "<c r=\"B5\" t=\"inlineStr\"><is><t></t></is></c>") +
            row_xml(6, "<c r=\"A6\"><f>A2*0</f></c><c r=\"C6\" t=\"str\"><f>\"\"</f><v></v></c>") +
            row_xml(9, ""))
        .write(path);
    const Hoja hoja = load_both_ways(path);
    // F4 belongs to a dropped row, so it does not widen the table to six columns. Compare the
    // styled D1 further down, which sits in a kept row and does.
    EXPECT_EQ(hoja.columnas(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(describe_rows(hoja), describe_rows({{entero(1), entero(2)}}));
}

// An error counts as content when deciding where the data ends, although its value is read as
// blank. Row 3 therefore stays, while row 4, with only a styled blank, goes.
TEST(LeerHojaFilas, FilaConSoloUnErrorEsFila) {
    TempDir dir;
    const auto path = dir.file("fila_de_error.xlsx");
    XlsxBuilder()
        .rows(row_xml(1, inline_cell("A1", "A") + inline_cell("B1", "B")) +
              row_xml(2, number_cell("A2", "1") + number_cell("B2", "2")) +
              row_xml(3, "<c r=\"C3\" t=\"e\"><v>#REF!</v></c>") +
              row_xml(4, "<c r=\"A4\" s=\"0\"/>"))
        .write(path);
    const Hoja hoja = load_both_ways(path);
    // The error reaches column C, which the header does not name.
    EXPECT_EQ(hoja.columnas(), (std::vector<std::string>{"A", "B", "Unnamed: 2"}));
    // Keeping row 3 puts a blank under A and B, which is why 1 and 2 are expected as real here and
    // as entero in the tests without that row.
    EXPECT_EQ(describe_rows(hoja),
              describe_rows(
                  {{ValorCelda::real(1), ValorCelda::real(2), kVacio}, {kVacio, kVacio, kVacio}}));
}

// A row that stays reaches as far right as its last stored cell, blank or not.
TEST(LeerHojaFilas, CeldaConFormatoEnFilaConservadaCuentaParaElAncho) {
    TempDir dir;
    const auto path = dir.file("celda_con_formato_a_la_derecha.xlsx");
    // D1 has a style and no value, but row 1 is kept, so the width becomes four. Nothing is stored
    // in C1 at all.
    XlsxBuilder()
        .cell_formats({4})
        .rows(
            row_xml(1, inline_cell("A1", "A") + inline_cell("B1", "B") + "<c r=\"D1\" s=\"1\"/>") +
            row_xml(2, number_cell("A2", "1") + number_cell("B2", "2")))
        .write(path);
    const Hoja hoja = load_both_ways(path);
    // Generated names use the zero-based column position: C is 2 and D is 3.
    EXPECT_EQ(hoja.columnas(), (std::vector<std::string>{"A", "B", "Unnamed: 2", "Unnamed: 3"}));
    EXPECT_EQ(describe_rows(hoja), describe_rows({{entero(1), entero(2), kVacio, kVacio}}));
}

// Column A ends at row 2, so a reader that judged the end of the data by the first column alone
// would lose row 4.
TEST(LeerHojaFilas, ContenidoSoloFueraDeLaPrimeraColumnaCuenta) {
    TempDir dir;
    const auto path = dir.file("contenido_en_columna_c.xlsx");
    XlsxBuilder()
        .rows(row_xml(1, inline_cell("A1", "A")) + row_xml(2, inline_cell("A2", "x")) +
              row_xml(4, inline_cell("C4", "solo en C")))
        .write(path);
    // Rows 2, 3 and 4 count. Row 3 is not stored, but it lies between rows with content.
    EXPECT_EQ(count_both_ways(path), 3u);
    const Hoja hoja = load_both_ways(path);
    EXPECT_EQ(hoja.columnas(), (std::vector<std::string>{"A", "Unnamed: 1", "Unnamed: 2"}));
    EXPECT_EQ(hoja.num_filas(), 3u);
}

// With no content anywhere, even row 1 is dropped, so there are no generated names either. The
// second input has styled blanks up to column B and an uncalculated formula in C3, and must give
// the same result as a sheet with no rows.
TEST(LeerHojaFilas, HojaSinContenidoNoTieneColumnasNiFilas) {
    TempDir dir;
    for (const std::string& datos :
         {std::string(""), "<row r=\"1\" s=\"1\" customFormat=\"1\"/>" +
                               row_xml(2, "<c r=\"A2\" s=\"1\"/><c r=\"B2\" s=\"1\"/>") +
                               row_xml(3, "<c r=\"C3\"><f>1+1</f></c>")}) {
        const auto path = dir.file("hoja_vacia.xlsx");
        // Both rounds write to the same file name, so each workbook must be read before the next
        // round replaces it.
        XlsxBuilder().cell_formats({14}).rows(datos).write(path);
        const Hoja hoja = load_both_ways(path);
        EXPECT_TRUE(hoja.columnas().empty()) << datos;
        EXPECT_EQ(hoja.num_filas(), 0u) << datos;
    }
}

// ---------------------------------------------------------------------------------------
// contar_filas: the data rows that leer_hoja would give.

struct CasoConteo {
    // Also becomes the suffix of the test name, so it must be unique in the suite and use only
    // letters, digits and underscores.
    const char* nombre;
    // Sheet rows from row 1 down, header included; an empty inner list is a row without cells.
    std::vector<std::vector<test::Cell>> filas;
    std::size_t esperado;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoConteo. Without it a failing case is printed as raw bytes.
void PrintTo(const CasoConteo& caso, std::ostream* os) {
    *os << caso.nombre;
}

class ContarFilas : public ::testing::TestWithParam<CasoConteo> {};

// Checks the count against the expected number and against the rows of the loaded sheet, so the
// two functions cannot drift apart on what a data row is.
TEST_P(ContarFilas, CuentaLasFilasDeDatos) {
    TempDir dir;
    const auto path = dir.file("conteo.xlsx");
    test::write_workbook(path, GetParam().filas);
    EXPECT_EQ(count_both_ways(path), GetParam().esperado);
    EXPECT_EQ(load_both_ways(path).num_filas(), GetParam().esperado);
}

// Row 1 is the header even when it is empty: in EncabezadoVacioConDatosDebajo rows 2 and 3 remain,
// giving 2. In FilaVaciaEntreDatos the empty row 3 counts because row 4 has a 3 in its second
// column, giving 3. In FilasConFormatoDebajo the two styled blanks at the end are left out, giving
// 1.
INSTANTIATE_TEST_SUITE_P(
    Conteo, ContarFilas,
    ::testing::Values(
        CasoConteo{"HojaVacia", {}, 0}, CasoConteo{"SoloEncabezado", {{"RUC", "MONTO"}}, 0},
        CasoConteo{"FilaVaciaEntreDatos", {{"RUC", "MONTO"}, {"1", 2}, {}, {test::Cell(), 3}}, 3},
        CasoConteo{"FilasConFormatoDebajo",
                   {{"RUC"},
                    {"1"},
                    {test::Cell::blank_formatted("0.00")},
                    {test::Cell::blank_formatted("dd/mm/yyyy")}},
                   1},
        CasoConteo{"EncabezadoVacioConDatosDebajo", {{}, {}, {"x"}}, 2}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------------------
// Column names from row 1.

struct CasoEncabezado {
    const char* nombre;
    std::string fila1;  // the cells of row 1; row 2 holds a value in A2 to E2
    // Needs exactly five names, one for each of columns A to E, because row 2 fills all five
    // whatever row 1 holds.
    std::vector<std::string> columnas;
};

void PrintTo(const CasoEncabezado& caso, std::ostream* os) {
    *os << caso.nombre;
}

class NombresDeColumna : public ::testing::TestWithParam<CasoEncabezado> {};

TEST_P(NombresDeColumna, SalenDeLaFilaUno) {
    TempDir dir;
    const auto path = dir.file("encabezado.xlsx");
    std::string fila2;
    // Values in A2 to E2 fix the width at five, so header cells that are blank or missing still
    // need a name.
    for (const char* ref : {"A2", "B2", "C2", "D2", "E2"}) fila2 += number_cell(ref, "1");
    // Shared item 0 has no text, 1 is IGV and 2 is NA. Cell style 1 selects format 14 and style 2
    // selects format 2. When fila1 is empty, row 1 is not written at all, which tests a missing
    // header row rather than an empty one.
    XlsxBuilder()
        .cell_formats({14, 2})
        .shared_strings({"<t/>", "<t>IGV</t>", "<t>NA</t>"})
        .rows((GetParam().fila1.empty() ? "" : row_xml(1, GetParam().fila1)) + row_xml(2, fila2))
        .write(path);
    const Hoja hoja = load_both_ways(path);
    EXPECT_EQ(hoja.columnas(), GetParam().columnas);
    // Row 1 is never taken as data, not even when it is absent and row 2 is the first stored row.
    EXPECT_EQ(hoja.num_filas(), 1u);
}

// Builds the inline header cells from A1 rightwards: textos({"A", "B"}) gives A1 and B1. The
// column is a single letter, so the list can have at most 26 names.
std::string textos(std::initializer_list<const char*> nombres) {
    std::string xml;
    char col = 'A';
    for (const char* n : nombres) xml += inline_cell(std::string(1, col++) + "1", n);
    return xml;
}

// Repeats get a numeric suffix and, if the result is taken, another one: in A, A, A.1 the second A
// becomes A.1, so the stored A.1 becomes A.1.1. Generated names join the same check: a blank B1
// wants Unnamed: 1, already in A1, and becomes Unnamed: 1.1, which pushes the text in C1 to
// Unnamed: 1.2. Comparison is case-sensitive, so X and x both stay. The serial 45296 under style 1
// is named by its date, 2024-01-05.
INSTANTIATE_TEST_SUITE_P(
    Encabezados, NombresDeColumna,
    ::testing::Values(
        CasoEncabezado{
            "TextoExactoSinRecortar",
            textos({"FECHA EMISION ", " RUC", "Serie", "NUMERO DOC."}) + test::shared_cell("E1", 2),
            {"FECHA EMISION ", " RUC", "Serie", "NUMERO DOC.", "NA"}},
        CasoEncabezado{"BlancosSeNombranPorPosicion",
                       inline_cell("B1", "RUC") + test::shared_cell("C1", 0) +
                           "<c r=\"D1\" t=\"inlineStr\"><is><t></t></is></c>" +
                           inline_cell("E1", "MONTO"),
                       {"Unnamed: 0", "RUC", "Unnamed: 2", "Unnamed: 3", "MONTO"}},
        CasoEncabezado{"FilaUnoVaciaNombraTodo",
                       "",
                       {"Unnamed: 0", "Unnamed: 1", "Unnamed: 2", "Unnamed: 3", "Unnamed: 4"}},
        CasoEncabezado{"NumerosFechasYBooleanosPorSuTexto",
                       number_cell("A1", "2024") + number_cell("B1", "1.5") +
                           number_cell("C1", "45296", 1) + "<c r=\"D1\" t=\"b\"><v>1</v></c>" +
                           number_cell("E1", "100", 2),
                       {"2024", "1.5", "2024-01-05 00:00:00", "True", "100"}},
        CasoEncabezado{"ErrorSeNombraPorSuTexto",
                       textos({"A", "B"}) + "<c r=\"C1\" t=\"e\"><v>#REF!</v></c>" +
                           inline_cell("D1", "D") + inline_cell("E1", "E"),
                       {"A", "B", "#REF!", "D", "E"}},
        CasoEncabezado{"RepetidosSeNumeran",
                       test::shared_cell("A1", 1) + test::shared_cell("B1", 1) +
                           inline_cell("C1", "IGV") + inline_cell("D1", "X") +
                           inline_cell("E1", "x"),
                       {"IGV", "IGV.1", "IGV.2", "X", "x"}},
        CasoEncabezado{"NombreGeneradoQueYaExiste",
                       textos({"A", "A", "A.1", "B", "C"}),
                       {"A", "A.1", "A.1.1", "B", "C"}},
        CasoEncabezado{"NombreGeneradoChocaConUnoAnterior",
                       textos({"A.1", "A", "A", "B", "C"}),
                       {"A.1", "A", "A.1.1", "B", "C"}},
        CasoEncabezado{"BlancoChocaConTextoIgual",
                       textos({"Unnamed: 1"}) + inline_cell("C1", "Unnamed: 1") +
                           inline_cell("D1", "D") + inline_cell("E1", "E"),
                       {"Unnamed: 1", "Unnamed: 1.1", "Unnamed: 1.2", "D", "E"}}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(LeerHojaEncabezado, BusquedaPorNombreEsExacta) {
    TempDir dir;
    const auto path = dir.file("encabezado_con_blanco_final.xlsx");
    // The first header ends in a blank that must survive into the lookup. The second IGV is stored
    // as IGV.1, the name that reaches the 36.
    test::write_workbook(path, {{"FECHA EMISION ", "IGV", "IGV"}, {"05/01/2024", 18, 36}});
    const Hoja hoja = load_both_ways(path);
    EXPECT_FALSE(hoja.tiene_columna("FECHA EMISION"));
    EXPECT_TRUE(hoja.tiene_columna("FECHA EMISION "));
    EXPECT_EQ(test::describe(hoja.fila(0).valor("IGV.1")), test::describe(entero(36)));
    // A try block instead of EXPECT_THROW, because the kind and the description of the failure are
    // checked too.
    try {
        hoja.fila(0).valor("FECHA EMISION");
        // Reached only if valor() returns. The failure is recorded without throwing, so the catch
        // below does not see it.
        ADD_FAILURE() << "valor() no falló";
    } catch (const Fallo& f) {
        EXPECT_EQ(f.tipo(), TipoFallo::columna_faltante);
        EXPECT_EQ(f.descripcion(), "'FECHA EMISION'");
    }
}

}  // namespace
}  // namespace kestravo
