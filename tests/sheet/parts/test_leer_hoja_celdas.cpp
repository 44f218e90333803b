// leer_hoja: the value each kind of stored cell gives, number formats that make a number a
// date-time, and the date-time a serial number denotes in each date system.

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
using test::inline_cell;
using test::load_both_ways;
using test::number_cell;
using test::row_xml;
using test::TempDir;
using test::XlsxBuilder;

// Header "VALOR" over the cell under test in A2, and a filler in B2 so that row 2 stays a
// data row whatever A2 gives. Returns A2's value as loaded.
std::string load_a2(XlsxBuilder& libro, const std::string& celda_a2, const char* archivo) {
    // Declared first and so destroyed last: the Hoja is gone before the directory its workbook was
    // loaded from.
    TempDir dir;
    const auto path = dir.file(archivo);
    // Formats and date system must already be set on `libro` by the caller; this adds only the
    // rows and then writes the file.
    libro
        .rows(row_xml(1, inline_cell("A1", "VALOR") + inline_cell("B1", "RELLENO")) +
              row_xml(2, celda_a2 + inline_cell("B2", "x")))
        .write(path);
    const Hoja hoja = load_both_ways(path);
    EXPECT_EQ(hoja.columnas(), (std::vector<std::string>{"VALOR", "RELLENO"}));
    // Checked by hand because the ASSERT macros return without a value and so cannot be used in a
    // function that returns a string. The early return keeps celda(0, 0) from being asked of a
    // sheet with no data row.
    if (hoja.num_filas() != 1) {
        ADD_FAILURE() << "filas: " << hoja.num_filas();
        return "";
    }
    // Row 1 became the column names, so A2 is row 0, column 0. The value is turned into a string
    // here because a text value borrows its characters from the Hoja, which ends with this
    // function.
    return describe(hoja.celda(0, 0));
}

// ---------------------------------------------------------------------------------------
// One stored cell, one value.

struct CasoCelda {
    const char* nombre;
    // A complete <c> element whose reference must be A2, since it is placed in row 2 just ahead of
    // B2.
    std::string xml;  // the cell A2
    ValorCelda esperado;
};

// GoogleTest finds this overload through the argument's namespace and prints the case name instead
// of the bytes of the struct.
void PrintTo(const CasoCelda& caso, std::ostream* os) {
    *os << caso.nombre;
}

class ValorDeCelda : public ::testing::TestWithParam<CasoCelda> {};

TEST_P(ValorDeCelda, SegunLoQueGuarda) {
    XlsxBuilder libro;
    // The third argument of number_cell picks from this list counting from 1: style 1 is format 2
    // and style 3 is the custom 164. None of the three is a date format, so numbers in this table
    // stay numbers whatever their style.
    libro.cell_formats({2, 4, 164}, {{164, "#,##0.00"}});
    // Both sides go through describe, so a failure shows the two values as readable text.
    EXPECT_EQ(load_a2(libro, GetParam().xml, "valor_de_celda.xlsx"), describe(GetParam().esperado));
}

// A stored number's kind follows its value, not its spelling: 7.0 and 4.2E1 are integers, unlike
// in numero_de_texto, where a point makes a real. A whole value stays real only when it does not
// fit in 64 bits. 9223372036854774784 is the largest double below 2^63, so it is an integer;
// 9223372036854775808 is 2^63 itself, so it is real; -2^63 still fits. Empty text, error cells and
// formulas with no stored result all give an empty value, while a single space is text. The escape
// _x000D_ stands for a carriage return.
INSTANTIATE_TEST_SUITE_P(
    Celdas, ValorDeCelda,
    ::testing::Values(
        CasoCelda{"TextoEnLinea", inline_cell("A2", "Factura"), ValorCelda::texto("Factura")},
        CasoCelda{"TextoEnLineaConTramos",
                  "<c r=\"A2\" t=\"inlineStr\"><is><r><t>Fact</t></r><r><rPr><b/></rPr>"
                  "<t>ura</t></r></is></c>",
                  ValorCelda::texto("Factura")},
        CasoCelda{"TextoEnLineaConRetornoEscapado",
                  "<c r=\"A2\" t=\"inlineStr\"><is><t>a_x000D_b</t></is></c>",
                  ValorCelda::texto("a\rb")},
        CasoCelda{"TextoEnLineaVacioEsBlanco", "<c r=\"A2\" t=\"inlineStr\"><is><t></t></is></c>",
                  ValorCelda::vacio()},
        CasoCelda{"TextoEnLineaDeBlancosNoEsBlanco", inline_cell("A2", " "),
                  ValorCelda::texto(" ")},
        CasoCelda{"ResultadoDeFormulaTexto",
                  "<c r=\"A2\" t=\"str\"><f>CONCATENATE(\"F\",\"001\")</f><v>F001</v></c>",
                  ValorCelda::texto("F001")},
        CasoCelda{"ResultadoDeFormulaTextoVacioEsBlanco",
                  "<c r=\"A2\" t=\"str\"><f>\"\"</f><v></v></c>", ValorCelda::vacio()},
        CasoCelda{"ResultadoDeFormulaNumero", "<c r=\"A2\"><f>B5*2</f><v>42</v></c>",
                  ValorCelda::entero(42)},
        CasoCelda{"FormulaSinResultadoEsVacia", "<c r=\"A2\"><f>B5*2</f></c>", ValorCelda::vacio()},
        CasoCelda{"FormulaCompartidaSinResultado", "<c r=\"A2\"><f t=\"shared\" si=\"0\"/></c>",
                  ValorCelda::vacio()},
        CasoCelda{"ErrorNoDisponible", "<c r=\"A2\" t=\"e\"><v>#N/A</v></c>", ValorCelda::vacio()},
        CasoCelda{"ErrorDivisionPorCero", "<c r=\"A2\" t=\"e\"><f>1/0</f><v>#DIV/0!</v></c>",
                  ValorCelda::vacio()},
        CasoCelda{"BooleanoVerdadero", "<c r=\"A2\" t=\"b\"><v>1</v></c>",
                  ValorCelda::booleano(true)},
        CasoCelda{"BooleanoFalso", "<c r=\"A2\" t=\"b\"><v>0</v></c>", ValorCelda::booleano(false)},
        CasoCelda{"NumeroEntero", number_cell("A2", "42"), ValorCelda::entero(42)},
        CasoCelda{"NumeroConTipoExplicito", "<c r=\"A2\" t=\"n\"><v>-7</v></c>",
                  ValorCelda::entero(-7)},
        CasoCelda{"NumeroEnteroEnNotacionExponencial", number_cell("A2", "4.2E1"),
                  ValorCelda::entero(42)},
        CasoCelda{"NumeroEnteroEscritoConDecimales", number_cell("A2", "7.0"),
                  ValorCelda::entero(7)},
        CasoCelda{"CeroNegativoEsEntero", number_cell("A2", "-0"), ValorCelda::entero(0)},
        CasoCelda{"CeroNegativoConDecimalesEsEntero", number_cell("A2", "-0.0"),
                  ValorCelda::entero(0)},
        CasoCelda{"NumeroConFraccion", number_cell("A2", "0.1"), ValorCelda::real(0.1)},
        // Plain decimals that a count accepts without parsing them: a read accepts them too.
        CasoCelda{"PuntoAlFinal", number_cell("A2", "5."), ValorCelda::entero(5)},
        CasoCelda{"PuntoAlPrincipio", number_cell("A2", ".5"), ValorCelda::real(0.5)},
        CasoCelda{"MenosYPuntoAlPrincipio", number_cell("A2", "-.25"), ValorCelda::real(-0.25)},
        CasoCelda{"CerosDelante", number_cell("A2", "007"), ValorCelda::entero(7)},
        CasoCelda{"QuinceCifras", number_cell("A2", "123456789.012345"),
                  ValorCelda::real(123456789.012345)},
        CasoCelda{"CienConDosDecimalesEsEntero", number_cell("A2", "100", 1),
                  ValorCelda::entero(100)},
        CasoCelda{"MontoConSeparadorDeMilesSigueReal", number_cell("A2", "1234.5", 3),
                  ValorCelda::real(1234.5)},
        CasoCelda{"MayorEnteroDe64Bits", number_cell("A2", "9223372036854774784"),
                  ValorCelda::entero(9223372036854774784)},
        CasoCelda{"EnteroFueraDe64BitsSigueReal", number_cell("A2", "9223372036854775808"),
                  ValorCelda::real(9223372036854775808.0)},
        CasoCelda{"MenorEnteroDe64Bits", number_cell("A2", "-9223372036854775808"),
                  ValorCelda::entero(INT64_MIN)},
        CasoCelda{"EnteroEnorme", number_cell("A2", "1E+20"), ValorCelda::real(1e20)},
        CasoCelda{"FechaIsoDeTipoD", "<c r=\"A2\" t=\"d\"><v>2024-01-05T10:30:00</v></c>",
                  ValorCelda::fecha(fecha_hora(2024, 1, 5, 10, 30))},
        CasoCelda{"FechaIsoDeTipoDConFraccion",
                  "<c r=\"A2\" t=\"d\"><v>2024-01-05T10:30:00.500</v></c>",
                  ValorCelda::fecha(fecha_hora(2024, 1, 5, 10, 30, 0, 500000))},
        CasoCelda{"FechaIsoDeTipoDSinHora", "<c r=\"A2\" t=\"d\"><v>2024-01-05</v></c>",
                  ValorCelda::fecha(fecha_hora(2024, 1, 5))}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------------------
// Number formats: a number shown with a date or time format is a date-time.

struct CasoFormato {
    const char* nombre;
    // Ids from 164 up are for custom formats and need a code; the lower ones used here are built
    // in and have none.
    int id;
    const char* codigo;  // custom format code for `id`, or null for a built-in id
    bool es_fecha;
};

void PrintTo(const CasoFormato& caso, std::ostream* os) {
    *os << caso.nombre;
}

class FormatoDeNumero : public ::testing::TestWithParam<CasoFormato> {};

TEST_P(FormatoDeNumero, DecideSiElNumeroEsFecha) {
    const CasoFormato& caso = GetParam();
    XlsxBuilder libro;
    // A built-in id is written without any code, so the reader has to know it by number; a custom
    // one can be judged only by its code.
    if (caso.codigo) {
        libro.cell_formats({caso.id}, {{caso.id, caso.codigo}});
    } else {
        libro.cell_formats({caso.id});
    }
    // The stored number is the same in every case and only the format varies. Day 45296 of the
    // 1900 system is 5 January 2024.
    const ValorCelda esperado =
        caso.es_fecha ? ValorCelda::fecha(fecha_hora(2024, 1, 5)) : ValorCelda::entero(45296);
    // Style 1 is the one format registered above.
    EXPECT_EQ(load_a2(libro, number_cell("A2", "45296", 1), "formato_de_numero.xlsx"),
              describe(esperado));
}

// Among the built-in ids, 14 to 22 and 45 to 47 are dates or times and the others listed are not.
// In a custom code a letter counts only where it acts as a date part: the d in 0.00"d", in 0\d and
// in [Red] is quoted, escaped or part of a colour, so those stay numbers. A bracketed prefix does
// not settle the matter by itself, since [Blue]dd/mm/yyyy is a date and [Red]0.00 is not. The E of
// 0.00E+00 and the word General are no date parts either.
INSTANTIATE_TEST_SUITE_P(
    Formatos, FormatoDeNumero,
    ::testing::Values(
        CasoFormato{"General", 0, nullptr, false}, CasoFormato{"Entero1", 1, nullptr, false},
        CasoFormato{"DosDecimales2", 2, nullptr, false}, CasoFormato{"Miles4", 4, nullptr, false},
        CasoFormato{"Porcentaje10", 10, nullptr, false},
        CasoFormato{"Cientifico11", 11, nullptr, false},
        CasoFormato{"Fraccion13", 13, nullptr, false}, CasoFormato{"Fecha14", 14, nullptr, true},
        CasoFormato{"Fecha15", 15, nullptr, true}, CasoFormato{"Fecha16", 16, nullptr, true},
        CasoFormato{"Fecha17", 17, nullptr, true}, CasoFormato{"Hora18", 18, nullptr, true},
        CasoFormato{"Hora19", 19, nullptr, true}, CasoFormato{"Hora20", 20, nullptr, true},
        CasoFormato{"Hora21", 21, nullptr, true}, CasoFormato{"FechaHora22", 22, nullptr, true},
        CasoFormato{"Contable37", 37, nullptr, false},
        CasoFormato{"Contable44", 44, nullptr, false}, CasoFormato{"Minutos45", 45, nullptr, true},
        CasoFormato{"HorasTranscurridas46", 46, nullptr, true},
        CasoFormato{"MinutosDecimas47", 47, nullptr, true},
        CasoFormato{"Cientifico48", 48, nullptr, false}, CasoFormato{"Texto49", 49, nullptr, false},
        CasoFormato{"DiaMesAnio", 164, "dd/mm/yyyy", true},
        CasoFormato{"AnioMesDiaHora", 165, "yyyy-mm-dd hh:mm", true},
        CasoFormato{"ConLocalePeru", 166, "[$-280A]dd/mm/yyyy", true},
        CasoFormato{"ConColorYFecha", 167, "[Blue]dd/mm/yyyy", true},
        CasoFormato{"GuionesEscapados", 168, "yyyy\\-mm\\-dd", true},
        CasoFormato{"NombreDelDia", 169, "[$-F800]dddd, mmmm dd, yyyy", true},
        CasoFormato{"HoraConAmPm", 170, "h:mm AM/PM", true},
        CasoFormato{"HorasTranscurridasPropias", 171, "[h]:mm:ss", true},
        CasoFormato{"MilesConDecimales", 172, "#,##0.00", false},
        CasoFormato{"DEntreComillas", 173, "0.00\"d\"", false},
        CasoFormato{"PalabraDiaEntreComillas", 174, "\"Día\" 0", false},
        CasoFormato{"ColorRojo", 175, "[Red]0.00", false},
        CasoFormato{"ContableConGuionBajo", 176, "0.00_);(0.00)", false},
        CasoFormato{"NegativosEnRojo", 177, "#,##0.00;[Red]-#,##0.00", false},
        CasoFormato{"MonedaSoles", 178, "\"S/\" #,##0.00", false},
        CasoFormato{"DEscapada", 179, "0\\d", false},
        CasoFormato{"Exponente", 180, "0.00E+00", false},
        CasoFormato{"ArrobaTexto", 181, "@", false},
        CasoFormato{"GeneralPropio", 182, "General", false}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------------------
// Serial numbers in the 1900 and 1904 date systems.

struct CasoSerie {
    const char* nombre;
    // Kept as text because the spelling is under test: "1" and "true" both select the 1904 system,
    // "0" and "false" the 1900 one.
    const char* date1904;  // null: no workbookPr attribute
    // Written into the cell exactly as given, so each case controls every digit that the reader
    // parses.
    const char* serie;
    ValorCelda esperado;
};

void PrintTo(const CasoSerie& caso, std::ostream* os) {
    *os << caso.nombre;
}

class SerieDeFecha : public ::testing::TestWithParam<CasoSerie> {};

TEST_P(SerieDeFecha, DaLaFechaDelSistemaDelLibro) {
    const CasoSerie& caso = GetParam();
    XlsxBuilder libro;
    // Format 22 is a built-in date and time format, so only the serial number and the date system
    // decide the result.
    libro.cell_formats({22});
    // With null the attribute is left out of the workbook, which has to mean the 1900 system.
    if (caso.date1904) libro.date1904(caso.date1904);
    EXPECT_EQ(load_a2(libro, number_cell("A2", caso.serie, 1), "serie_de_fecha.xlsx"),
              describe(caso.esperado));
}

INSTANTIATE_TEST_SUITE_P(
    Fechas, SerieDeFecha,
    ::testing::Values(
        CasoSerie{"Enero2024", nullptr, "45296", ValorCelda::fecha(fecha_hora(2024, 1, 5))},
        CasoSerie{"ConHora", nullptr, "45296.4375",
                  ValorCelda::fecha(fecha_hora(2024, 1, 5, 10, 30))},
        // The stored double lies 0.2 microseconds below half a second: rounded, not cut.
        CasoSerie{"MediaSegundoSeRedondea", nullptr, "45296.437505787035",
                  ValorCelda::fecha(fecha_hora(2024, 1, 5, 10, 30, 0, 500000))},
        // 2.5 nanoseconds before midnight: rounding carries into the next day.
        CasoSerie{"RedondeoPasaAlDiaSiguiente", nullptr, "31.99999999999997",
                  ValorCelda::fecha(fecha_hora(1900, 2, 1))},
        CasoSerie{"PrimerDia", nullptr, "1", ValorCelda::fecha(fecha_hora(1900, 1, 1))},
        CasoSerie{"AntesDelVeintinueveFicticio", nullptr, "59",
                  ValorCelda::fecha(fecha_hora(1900, 2, 28))},
        CasoSerie{"DespuesDelVeintinueveFicticio", nullptr, "61",
                  ValorCelda::fecha(fecha_hora(1900, 3, 1))},
        CasoSerie{"UltimoDiaRepresentable", nullptr, "2958465",
                  ValorCelda::fecha(fecha_hora(9999, 12, 31))},
        CasoSerie{"Sistema1900Explicito", "0", "45296", ValorCelda::fecha(fecha_hora(2024, 1, 5))},
        CasoSerie{"Sistema1904Cero", "1", "0", ValorCelda::fecha(fecha_hora(1904, 1, 1))},
        CasoSerie{"Sistema1904Enero2024", "1", "43834", ValorCelda::fecha(fecha_hora(2024, 1, 5))},
        CasoSerie{"Sistema1904ComoTrue", "true", "43834.4375",
                  ValorCelda::fecha(fecha_hora(2024, 1, 5, 10, 30))},
        CasoSerie{"Sistema1904Falso", "false", "45296", ValorCelda::fecha(fecha_hora(2024, 1, 5))},
        // Numbers with a date format that denote no date of years 1 to 9999 stay numbers.
        CasoSerie{"NegativoSigueNumero", nullptr, "-1", ValorCelda::entero(-1)},
        CasoSerie{"DespuesDelAnio9999SigueNumero", nullptr, "2958466", ValorCelda::entero(2958466)},
        CasoSerie{"EnormeSigueNumero", nullptr, "1E+20", ValorCelda::real(1e20)}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// A date cell written by a workbook writer, beside its plain-number twin.
TEST(LeerHojaFechas, CeldaDeFechaEscritaConFormatoPropio) {
    TempDir dir;
    const auto path = dir.file("fecha_con_formato.xlsx");
    // Both cells hold day 45296 and differ in the format and the time fraction; the second has no
    // format of its own.
    test::write_workbook(path, {{"FECHA EMISION", "SERIE"},
                                {test::Cell::formatted(45296.4375, "dd/mm/yyyy hh:mm"), 45296}});
    const Hoja hoja = load_both_ways(path);
    // fila(0) is the first row of data, as the header row is not counted.
    EXPECT_EQ(describe(hoja.fila(0).valor("FECHA EMISION")),
              describe(ValorCelda::fecha(fecha_hora(2024, 1, 5, 10, 30))));
    // The date format of the neighbouring cell must not spread: without one, the same number stays
    // an integer.
    EXPECT_EQ(describe(hoja.fila(0).valor("SERIE")), describe(ValorCelda::entero(45296)));
}

}  // namespace
}  // namespace kestravo
