// leer_hoja: the kind every value of a column ends with, the missing-value texts, and the
// columns read as text.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "sheet/leer_hoja.h"
#include "support/load_both_ways.h"
#include "support/temp_dir.h"
#include "support/xlsx_builder.h"

namespace kestravo {
namespace {

using test::Cell;
using test::describe;
using test::load_both_ways;
using test::TempDir;

const ValorCelda kVacio = ValorCelda::vacio();
ValorCelda entero(std::int64_t n) {
    return ValorCelda::entero(n);
}
ValorCelda real(double x) {
    return ValorCelda::real(x);
}
ValorCelda texto(std::string_view t) {
    return ValorCelda::texto(t);
}

// An xlsx date is a number shown through a date format. In the 1900 date system 45292 is
// 2024-01-01, so 45296 is four days later, 2024-01-05, the value expected in kValorFecha. Change
// the two together.
const Cell kFecha = Cell::formatted(45296, "dd/mm/yyyy");
const ValorCelda kValorFecha = ValorCelda::fecha(fecha_hora(2024, 1, 5));
constexpr double kInf = std::numeric_limits<double>::infinity();

// The values of one column as loaded: `valores` go down column A under `encabezado`, with
// a filler in column B so that a row with A blank is still a data row.
std::vector<std::string> load_column(const std::string& encabezado,
                                     const std::vector<Cell>& valores,
                                     const std::vector<std::string>& como_texto) {
    // Declared before the sheet, so it is destroyed after it.
    TempDir dir;
    const auto path = dir.file("columna.xlsx");
    std::vector<std::vector<Cell>> filas{{encabezado, "RELLENO"}};
    // valores[i] lands in sheet row i + 2 and comes back as data row i, since the header takes row
    // 1.
    for (const Cell& v : valores) filas.push_back({v, "x"});
    test::write_workbook(path, filas);
    // como_texto holds header names, not positions; with an empty list the column's kinds are
    // settled from its values alone.
    const Hoja hoja = load_both_ways(path, como_texto);
    std::vector<std::string> columna;
    // Runs over the rows the sheet reports, not over valores: a row lost or added makes the result
    // a different length, and the caller's comparison of whole vectors fails.
    for (std::size_t i = 0; i < hoja.num_filas(); ++i) {
        columna.push_back(describe(hoja.fila(i).valor(encabezado)));
    }
    return columna;
}

// Expected values go through the same describe as the loaded ones, so both sides are compared as
// text. A difference in kind, such as entero(7) against real(7), or in the sign of a zero, is
// caught only as far as describe writes it.
std::vector<std::string> described(const std::vector<ValorCelda>& valores) {
    std::vector<std::string> out;
    for (const ValorCelda& v : valores) out.push_back(describe(v));
    return out;
}

// ---------------------------------------------------------------------------------------
// Kind settling in ordinary columns.

struct CasoColumna {
    // Becomes the last part of the gtest test name, so it must be unique in the suite and hold
    // only ASCII letters, digits and underscores.
    const char* nombre;
    // Top to bottom. A quoted value is a text cell, a bare number a number cell and Cell() a blank
    // one, so "3" and 3 test different things.
    std::vector<Cell> valores;
    // One value for each entry of valores, in the same order, blanks included.
    std::vector<ValorCelda> esperado;
};

// gtest finds this by argument-dependent lookup when it prints a parameter, so it has to stay in
// the namespace of CasoColumna. Without it a failure would show the struct as raw bytes.
void PrintTo(const CasoColumna& caso, std::ostream* os) {
    *os << caso.nombre;
}

// Kinds are settled by the column as a whole. When all its non-empty values are numeric, numeric
// texts become numbers, and a single blank or real makes every number real: {5, blank, 2.5, "3"}
// gives 5.0, blank, 2.5, 3.0. One non-numeric value, which may be a boolean or a date, stops that:
// texts stay as typed and number cells keep their own kind, so {"00012345", "F-12", 7} keeps its
// zeros and the whole 7, even beside a blank.
class AsentarTipos : public ::testing::TestWithParam<CasoColumna> {};

TEST_P(AsentarTipos, SegunTodaLaColumna) {
    EXPECT_EQ(load_column("NUMERO CP", GetParam().valores, {}), described(GetParam().esperado));
}

// A text counts as numeric with ASCII blanks around it, a sign, an exponent, or a point at either
// end; a point or an exponent makes it real. Infinities must come without blanks: " 7 " is a
// number, " inf" is not. A whole-number text beyond 64 bits is not numeric, so
// "9223372036854775808" also keeps the "5" below it as text, while "99999999999999999999.0" has a
// point and reads as 1e20. Among reals, "-0.0" keeps its sign but "-0" does not.
INSTANTIATE_TEST_SUITE_P(
    Columnas, AsentarTipos,
    ::testing::Values(
        CasoColumna{
            "TextosNumericosSonEnteros", {"00012345", "00000007"}, {entero(12345), entero(7)}},
        CasoColumna{"UnTextoNoNumericoDejaLosTextosConCeros",
                    {"00012345", "F-12", 7},
                    {texto("00012345"), texto("F-12"), entero(7)}},
        CasoColumna{"UnVacioVuelveRealesATodos",
                    {5, Cell(), 2.5, "3"},
                    {real(5), kVacio, real(2.5), real(3)}},
        CasoColumna{
            "SinVaciosNiFraccionesSiguenEnteros", {5, 7, "12"}, {entero(5), entero(7), entero(12)}},
        CasoColumna{"TextoConPuntoEsReal", {"7.0", 5}, {real(7), real(5)}},
        CasoColumna{"TextoConBlancosAscii",
                    {" 7 ", "\t12\n", "\v3\f\r"},
                    {entero(7), entero(12), entero(3)}},
        CasoColumna{"TextoConExponenteEsReal", {"1e3", "-2.5E-1"}, {real(1000), real(-0.25)}},
        CasoColumna{"SignoYPuntoEnLosExtremos",
                    {"+5", "-0012", ".5", "5."},
                    {real(5), real(-12), real(0.5), real(5)}},
        CasoColumna{"CeroNegativoEnTexto", {"-0.0", "1"}, {real(-0.0), real(1)}},
        // A number cell holding -0 is the whole number 0, through a column stored once
        // (all alike) or cell by cell; among reals it is 0.0, unlike the text «-0.0».
        CasoColumna{"NumeroCeroNegativoSoloEsEnteroCero", {-0.0}, {entero(0)}},
        CasoColumna{"NumerosCeroNegativoIgualesSonEnteroCero",
                    {-0.0, -0.0, -0.0, -0.0},
                    {entero(0), entero(0), entero(0), entero(0)}},
        CasoColumna{"NumeroCeroNegativoJuntoAOtrosEnteros",
                    {-0.0, 0, 5, -0.0},
                    {entero(0), entero(0), entero(5), entero(0)}},
        CasoColumna{"NumeroCeroNegativoJuntoAVacioEsCeroReal",
                    {-0.0, Cell(), -0.0},
                    {real(0.0), kVacio, real(0.0)}},
        CasoColumna{"NumerosCeroNegativoIgualesYUnVacioSonCeroReal",
                    {-0.0, -0.0, -0.0, Cell()},
                    {real(0.0), real(0.0), real(0.0), kVacio}},
        CasoColumna{"NumeroCeroNegativoJuntoARealEsCeroReal",
                    {-0.0, 2.5, 0},
                    {real(0.0), real(2.5), real(0.0)}},
        CasoColumna{"TextoCeroNegativoConservaSuSignoJuntoANumeroCeroNegativo",
                    {"-0.0", -0.0, "-0", "1"},
                    {real(-0.0), real(0.0), real(0.0), real(1)}},
        CasoColumna{"Infinitos",
                    {"inf", "-Infinity", "+INF", 1},
                    {real(kInf), real(-kInf), real(kInf), real(1)}},
        CasoColumna{"InfinitoConBlancosNoEsNumero", {" inf", 1}, {texto(" inf"), entero(1)}},
        CasoColumna{"NoSonNumeros",
                    {"1,234.50", "12,5", "S/ 10", "-", "1e", ".", "1.2.3", "12%", "0x10",
                     "\xC2\xA0"
                     "12",
                     1},
                    {texto("1,234.50"), texto("12,5"), texto("S/ 10"), texto("-"), texto("1e"),
                     texto("."), texto("1.2.3"), texto("12%"), texto("0x10"),
                     texto("\xC2\xA0"
                           "12"),
                     entero(1)}},
        CasoColumna{"DigitosDeOtraEscrituraNoSonNumeros",
                    {"\xD9\xA1\xD9\xA2", 1},
                    {texto("\xD9\xA1\xD9\xA2"), entero(1)}},
        CasoColumna{"ColumnaNoNumericaConservaEnterosJuntoAVacios",
                    {5, Cell(), "F-12"},
                    {entero(5), kVacio, texto("F-12")}},
        CasoColumna{"TextoDeBlancosNoEsVacioNiNumero", {" ", 5}, {texto(" "), entero(5)}},
        CasoColumna{"RealesYTextos", {2.5, "3"}, {real(2.5), real(3)}},
        CasoColumna{"TextoFaltanteCuentaComoVacio", {"NA", "12"}, {kVacio, real(12)}},
        CasoColumna{"BooleanoNoEsNumero",
                    {true, 5, Cell()},
                    {ValorCelda::booleano(true), entero(5), kVacio}},
        CasoColumna{"BooleanoConTextoNumerico",
                    {false, "0012"},
                    {ValorCelda::booleano(false), texto("0012")}},
        CasoColumna{"FechaNoEsNumero", {kFecha, 5, Cell()}, {kValorFecha, entero(5), kVacio}},
        CasoColumna{"LimitesDe64Bits",
                    {"9223372036854775807", "-9223372036854775808"},
                    {entero(INT64_MAX), entero(INT64_MIN)}},
        CasoColumna{"TextoEnteroFueraDe64BitsQuedaTexto",
                    {"9223372036854775808", "5"},
                    {texto("9223372036854775808"), texto("5")}},
        CasoColumna{"TextoEnteroLargoQuedaTexto",
                    {"99999999999999999999", 5},
                    {texto("99999999999999999999"), entero(5)}},
        CasoColumna{"TextoRealLargoEsReal", {"99999999999999999999.0"}, {real(1e20)}},
        CasoColumna{"NumeroEnteroFueraDe64BitsSigueReal", {1e20, 5}, {real(1e20), real(5)}}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------------------
// Columns read as text.

struct CasoComoTexto {
    const char* nombre;
    std::vector<Cell> valores;
    // Each entry is a text or kVacio; no other kind may come out of a column read as text.
    std::vector<ValorCelda> esperado;
};

void PrintTo(const CasoComoTexto& caso, std::ostream* os) {
    *os << caso.nombre;
}

class ColumnaComoTexto : public ::testing::TestWithParam<CasoComoTexto> {};

TEST_P(ColumnaComoTexto, TodoValorNoVacioEsSuTexto) {
    // The listed name repeats the header exactly, full stop included; the match depends on it.
    EXPECT_EQ(load_column("NUMERO DOC.", GetParam().valores, {"NUMERO DOC."}),
              described(GetParam().esperado));
}

// Blanks do not turn whole numbers into reals here, so 5 beside a blank gives "5" and not "5.0".
// Text cells keep their blanks and zeros, as " 007 " does, but missing-value texts still become
// empty: "NA" does not survive as text. A date is written with its time, even at midnight.
INSTANTIATE_TEST_SUITE_P(
    Columnas, ColumnaComoTexto,
    ::testing::Values(
        CasoComoTexto{"TextosYNumeros",
                      {"0412345", 20123456789, 1.5, "NA", Cell()},
                      {texto("0412345"), texto("20123456789"), texto("1.5"), kVacio, kVacio}},
        CasoComoTexto{"EnteroJuntoAVacioSinPuntoCero", {5, Cell()}, {texto("5"), kVacio}},
        CasoComoTexto{
            "TextoNumericoQuedaIntacto", {" 007 ", "1e3"}, {texto(" 007 "), texto("1e3")}},
        // 1e16 and 100.0 are whole numbers when read; 1e20 is beyond 64 bits and stays real.
        CasoComoTexto{"NumerosPorSuTexto",
                      {1e16, 100.0, 12.75, 1e20},
                      {texto("10000000000000000"), texto("100"), texto("12.75"), texto("1e+20")}},
        CasoComoTexto{
            "BooleanoYFecha", {true, kFecha}, {texto("True"), texto("2024-01-05 00:00:00")}}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// The lost leading zeros are the evidence: had the near match counted, "0412345" and "07" would
// have come back as texts.
TEST(LeerHojaComoTexto, SoloLaColumnaDeNombreExacto) {
    // "NUMERO DOC" lacks the full stop: the column is settled as numbers; a listed name
    // the sheet lacks is no failure.
    EXPECT_EQ(load_column("NUMERO DOC.", {"0412345", "07"}, {"NUMERO DOC", "NO EXISTE"}),
              described({entero(412345), entero(7)}));
}

// ---------------------------------------------------------------------------------------
// Missing-value texts: exactly these 19 become empty; anything else stays text.

struct CasoFaltante {
    // Spells the text out in letters, because gtest does not accept characters such as '#', '/' or
    // '<' in a test name.
    const char* nombre;
    // The raw text, before XML escaping.
    const char* texto;
    // True expects an empty value; false expects the same text back, blanks included.
    bool faltante;
};

void PrintTo(const CasoFaltante& caso, std::ostream* os) {
    *os << caso.nombre;
}

class TextoFaltante : public ::testing::TestWithParam<CasoFaltante> {};

TEST_P(TextoFaltante, SeComparaExactamente) {
    const CasoFaltante& caso = GetParam();
    TempDir dir;
    const auto path = dir.file("texto_faltante.xlsx");
    // The cells point into the shared strings by index: 0 and 1 are the headers, 2 the text under
    // test, 3 the filler. xml:space="preserve" marks the blanks of " NA" and "NA " as significant,
    // and the escaping keeps "<NA>" from being read as a tag.
    test::XlsxBuilder()
        .shared_strings({"<t>VALOR</t>", "<t>RELLENO</t>",
                         "<t xml:space=\"preserve\">" + test::xml_escape(caso.texto) + "</t>",
                         "<t>x</t>"})
        .rows(test::row_xml(1, test::shared_cell("A1", 0) + test::shared_cell("B1", 1)) +
              test::row_xml(2, test::shared_cell("A2", 2) + test::shared_cell("B2", 3)))
        .write(path);
    const Hoja hoja = load_both_ways(path);
    // Stops the test before fila(0) is asked for a row that is not there. The filler in B2 keeps
    // the row when A2 turns out empty.
    ASSERT_EQ(hoja.num_filas(), 1u);
    // The text is alone in its column, so a case with faltante false must not be numeric: "12"
    // would settle as the whole number 12 and fail here.
    EXPECT_EQ(describe(hoja.fila(0).valor("VALOR")),
              describe(caso.faltante ? kVacio : texto(caso.texto)));
}

// Neither case nor blanks are forgiven, and the accepted spellings follow no general rule: "NULL"
// and "null" are missing but "Null" is not, "N/A" and "n/a" but not "N/a", "NaN" and "nan" but not
// "NAN". The false cases guard against trimming or case folding in the comparison.
INSTANTIATE_TEST_SUITE_P(
    Faltantes, TextoFaltante,
    ::testing::Values(
        CasoFaltante{"Vacio", "", true}, CasoFaltante{"AlmohadillaNBarraA", "#N/A", true},
        CasoFaltante{"AlmohadillaNBarraANBarraA", "#N/A N/A", true},
        CasoFaltante{"AlmohadillaNA", "#NA", true}, CasoFaltante{"MenosUnoInd", "-1.#IND", true},
        CasoFaltante{"MenosUnoQnan", "-1.#QNAN", true}, CasoFaltante{"MenosNaNMixto", "-NaN", true},
        CasoFaltante{"MenosNanMinusculas", "-nan", true}, CasoFaltante{"UnoInd", "1.#IND", true},
        CasoFaltante{"UnoQnan", "1.#QNAN", true}, CasoFaltante{"NAEntreAngulos", "<NA>", true},
        CasoFaltante{"NBarraA", "N/A", true}, CasoFaltante{"NA", "NA", true},
        CasoFaltante{"NULLMayusculas", "NULL", true}, CasoFaltante{"NaNMixto", "NaN", true},
        CasoFaltante{"None", "None", true}, CasoFaltante{"nBarraaMinusculas", "n/a", true},
        CasoFaltante{"nanMinusculas", "nan", true}, CasoFaltante{"nullMinusculas", "null", true},
        CasoFaltante{"NAConBlancoDelante", " NA", false},
        CasoFaltante{"NAConBlancoDetras", "NA ", false}, CasoFaltante{"NAConPuntos", "N.A.", false},
        CasoFaltante{"NANMayusculas", "NAN", false}, CasoFaltante{"naMinusculas", "na", false},
        CasoFaltante{"NullCapitalizado", "Null", false},
        CasoFaltante{"noneMinusculas", "none", false},
        CasoFaltante{"NBarraAMinusculaFinal", "N/a", false}, CasoFaltante{"Guion", "-", false}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

}  // namespace
}  // namespace kestravo
