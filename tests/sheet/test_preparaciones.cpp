/*
 * Checks the two in-place passes that make a loaded sheet's columns uniform: one turns the cells
 * of the listed columns into trimmed text, the other turns the text dates of one column into fecha
 * values. The value rules are tables of cases run over a sheet of one cell, so a failure points at
 * one rule. Separate tests with larger sheets cover what one cell cannot show: repeated values,
 * untouched neighbours and missing columns. Both passes can report a missing column by throwing
 * Fallo, and the tests then read the sheet again to see what had already changed.
 */
#include "sheet/preparaciones.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "sheet/base/fallo.h"
#include "sheet/hoja_de_prueba.h"
#include "sheet/renderizado.h"

namespace kestravo {
namespace {

// NaN differs from itself, so it serves as an input here and the test compares the text that comes
// out.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- normalizar_columnas_texto ----

struct CasoNormalizacion {
    // Becomes the suffix of the test name through the lambda that closes the table. GoogleTest
    // needs it unique within its table and made of letters, digits or underscores.
    const char* nombre;
    ValorCelda entrada;
    // The text left in the cell. DaTexto wraps it in ValorCelda::texto, so an empty string here
    // stands for an empty text, not for vacio.
    std::string_view esperado;
};

class NormalizarTexto : public testing::TestWithParam<CasoNormalizacion> {};

TEST_P(NormalizarTexto, DaTexto) {
    const CasoNormalizacion& c = GetParam();
    Hoja hoja = hoja_de_prueba({{"NUMERO CP", {c.entrada}}});
    // With false, a listed column that is missing is a failure; here the column exists, so the
    // flag has no effect.
    normalizar_columnas_texto(hoja, {"NUMERO CP"}, false);
    EXPECT_EQ(hoja.celda(0, 0), ValorCelda::texto(c.esperado));
}

// The cases fit one order of steps: write the value as text, drop one final ".0", blank an exact
// "nan", then trim. Moving the trim first would change results: " 12.0 " keeps its ".0" because
// the blank hides it, giving "12.0". The ".0" may also stand before one final line feed, so
// "nan.0" plus a line feed becomes "nan" plus a line feed, is no longer an exact match, and trims
// to "nan" instead of "". Text is treated like numbers here, so "SERVICIOS 2.0" loses its ending
// too.
INSTANTIATE_TEST_SUITE_P(
    Casos, NormalizarTexto,
    testing::Values(
        CasoNormalizacion{"RealEntero", ValorCelda::real(5.0), "5"},
        CasoNormalizacion{"RealCien", ValorCelda::real(100.0), "100"},
        CasoNormalizacion{"RealCeroNegativo", ValorCelda::real(-0.0), "-0"},
        CasoNormalizacion{"EnteroRuc", ValorCelda::entero(20123456789), "20123456789"},
        CasoNormalizacion{"RealConFraccion", ValorCelda::real(12.5), "12.5"},
        CasoNormalizacion{"RealExponencial", ValorCelda::real(1e16), "1e+16"},
        CasoNormalizacion{"RealNoNumero", ValorCelda::real(kNaN), ""},
        CasoNormalizacion{"Booleano", ValorCelda::booleano(true), "True"},
        CasoNormalizacion{"FechaHora", ValorCelda::fecha(fecha_hora(2024, 1, 5, 10, 30)),
                          "2024-01-05 10:30:00"},
        CasoNormalizacion{"TextoDiezConDosCeros", ValorCelda::texto("10.00"), "10.00"},
        CasoNormalizacion{"TextoConVersion", ValorCelda::texto("SERVICIOS 2.0"), "SERVICIOS 2"},
        CasoNormalizacion{"BlancoTrasPuntoCero", ValorCelda::texto(" 12.0 "), "12.0"},
        CasoNormalizacion{"BlancoFinal", ValorCelda::texto("F001 "), "F001"},
        CasoNormalizacion{"EspacioDuroFinal", ValorCelda::texto("ACME S.A.C.\u00A0"), "ACME S.A.C."},
        CasoNormalizacion{"SoloUnPuntoCero", ValorCelda::texto("1.0.0"), "1.0"},
        CasoNormalizacion{"PuntoCeroAntesDeSaltoFinal", ValorCelda::texto("5.0\n"), "5"},
        CasoNormalizacion{"PuntoCeroAntesDeDosSaltos", ValorCelda::texto("5.0\n\n"), "5.0"},
        CasoNormalizacion{"PuntoCeroAntesDeRetorno", ValorCelda::texto("5.0\r\n"), "5.0"},
        CasoNormalizacion{"TextoNan", ValorCelda::texto("nan"), ""},
        CasoNormalizacion{"TextoNanPuntoCero", ValorCelda::texto("nan.0"), ""},
        CasoNormalizacion{"NanConSaltoSeQueda", ValorCelda::texto("nan.0\n"), "nan"},
        CasoNormalizacion{"NanConBlancoSeQueda", ValorCelda::texto(" nan"), "nan"},
        CasoNormalizacion{"NaNMayusculasSeQueda", ValorCelda::texto("NaN"), "NaN"},
        CasoNormalizacion{"CerosIzquierdaSeQuedan", ValorCelda::texto("00012345"), "00012345"},
        CasoNormalizacion{"Vacio", ValorCelda::vacio(), ""},
        CasoNormalizacion{"TextoVacio", ValorCelda::texto(""), ""}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// A value repeated down a column is stored once; each row still reads as its own value
// would alone, also for values whose stored bits coincide (1, true; 0, 0.0 and the empty
// value) and past the values the column remembers.
TEST(NormalizarColumnas, ValoresRepetidosDanElMismoTexto) {
    // The first eight values are chosen to be easily confused: 1, true and 1.0 must give "1",
    // "True" and "1", while 0.0 and -0.0 must give "0" and "-0".
    std::vector<ValorCelda> valores = {ValorCelda::entero(1), ValorCelda::booleano(true), ValorCelda::real(1.0),
                                       ValorCelda::entero(0), ValorCelda::real(0.0), ValorCelda::vacio(),
                                       ValorCelda::real(-0.0), ValorCelda::fecha(fecha_hora(2024, 1, 5))};
    // Adds 300 different reals, 1000 to 1299, for 308 values in all, so that the column holds many
    // more distinct values than a short run of repeats would.
    for (int i = 0; i < 300; ++i) valores.push_back(ValorCelda::real(1000 + i));
    // A separate copy is needed because the next line grows this vector while reading from
    // valores; inserting a vector's own range into itself is not allowed.
    std::vector<ValorCelda> columna = valores;
    // Two more rounds in reverse order give 924 rows. The repeats thus come back at varying
    // distances: 1299 follows itself at once, while 1 returns only after the whole round.
    for (int vuelta = 0; vuelta < 2; ++vuelta) columna.insert(columna.end(), valores.rbegin(), valores.rend());
    Hoja hoja = hoja_de_prueba({{"TIPO CP", columna}});
    normalizar_columnas_texto(hoja, {"TIPO CP"}, false);
    for (std::size_t fila = 0; fila < columna.size(); ++fila) {
        // The reference is the same value in a sheet of one row, where no earlier row can
        // influence it. Any difference from the long column therefore comes from the repetition.
        Hoja sola = hoja_de_prueba({{"TIPO CP", {columna[fila]}}});
        normalizar_columnas_texto(sola, {"TIPO CP"}, false);
        // Stops at the first differing row and prints its index, since one mix-up could otherwise
        // produce hundreds of failures.
        ASSERT_EQ(hoja.celda(fila, 0), sola.celda(0, 0)) << "fila " << fila;
    }
}

// Covers the two treatments side by side: in the listed column 1.0 becomes the text "1" and the
// empty cell becomes an empty text, while in the other one 5.0 stays a real and the empty cell
// stays vacio.
TEST(NormalizarColumnas, SoloTocaLasColumnasListadas) {
    Hoja hoja = hoja_de_prueba({
        {"SERIE", {ValorCelda::real(1.0), ValorCelda::texto(" F001 "), ValorCelda::vacio()}},
        {"IMPORTE", {ValorCelda::real(5.0), ValorCelda::real(7.5), ValorCelda::vacio()}},
    });
    normalizar_columnas_texto(hoja, {"SERIE"}, false);
    EXPECT_EQ(valores_de(hoja, "SERIE"),
              (std::vector{ValorCelda::texto("1"), ValorCelda::texto("F001"), ValorCelda::texto("")}));
    EXPECT_EQ(valores_de(hoja, "IMPORTE"),
              (std::vector{ValorCelda::real(5.0), ValorCelda::real(7.5), ValorCelda::vacio()}));
}

// The missing name sits between two present ones so that the test can tell how far the work went.
// Columns are handled in list order and nothing is rolled back, so a caller that catches the
// failure holds a partly normalized sheet.
TEST(NormalizarColumnas, ColumnaFaltanteEstrictaFallaTrasNormalizarLasAnteriores) {
    Hoja hoja = hoja_de_prueba({
        {"A", {ValorCelda::real(5.0)}},
        {"B", {ValorCelda::real(6.0)}},
    });
    try {
        normalizar_columnas_texto(hoja, {"A", "FECHA VTO", "B"}, false);
        // FAIL returns from the test without throwing, so reaching this line cannot be mistaken
        // for the expected Fallo.
        FAIL() << "se esperaba un fallo por columna faltante";
    } catch (const Fallo& f) {
        EXPECT_EQ(f.tipo(), TipoFallo::columna_faltante);
        // The description is just the column name between single quotes; code that builds a
        // message from it has to supply the rest.
        EXPECT_EQ(f.descripcion(), "'FECHA VTO'");
    }
    // "A" was converted before the failure and "B", listed after the missing name, was not
    // reached. The column count shows that no empty column was added in place of the missing one.
    EXPECT_EQ(hoja.celda(0, 0), ValorCelda::texto("5"));
    EXPECT_EQ(hoja.celda(0, 1), ValorCelda::real(6.0));
    EXPECT_EQ(hoja.num_columnas(), 2u);
}

// Same list as the strict test, but with true the missing name is passed over and the work goes on
// to "B". The sheet does not gain the absent column.
TEST(NormalizarColumnas, ColumnaFaltanteSeSaltaConSoloPresentes) {
    Hoja hoja = hoja_de_prueba({
        {"A", {ValorCelda::real(5.0)}},
        {"B", {ValorCelda::real(6.0)}},
    });
    normalizar_columnas_texto(hoja, {"A", "FECHA VTO", "B"}, true);
    EXPECT_EQ(hoja.celda(0, 0), ValorCelda::texto("5"));
    EXPECT_EQ(hoja.celda(0, 1), ValorCelda::texto("6"));
    EXPECT_EQ(hoja.columnas(), (std::vector<std::string>{"A", "B"}));
}

// ---- convertir_columna_fecha ----

struct CasoConversionFecha {
    const char* nombre;
    ValorCelda entrada;
    // A full cell value, not a text, so a case can expect either a date or kVacio for input that
    // is not read as one.
    ValorCelda esperado;
};

class ConvertirFecha : public testing::TestWithParam<CasoConversionFecha> {};

// An unreadable value is not a failure: the call returns normally and leaves the cell empty, so
// the original text is lost from the sheet.
TEST_P(ConvertirFecha, Valor) {
    const CasoConversionFecha& c = GetParam();
    Hoja hoja = hoja_de_prueba({{"FECHA EMISION", {c.entrada}}});
    convertir_columna_fecha(hoja, "FECHA EMISION");
    EXPECT_EQ(hoja.celda(0, 0), c.esperado);
}

// Shortens the expected values. Parts left out are zero, so a date alone means midnight; us counts
// microseconds, so half a second is 500000.
ValorCelda fecha(int anio, unsigned mes, unsigned dia, int hora = 0, int minuto = 0, int segundo = 0,
                 std::int64_t us = 0) {
    return ValorCelda::fecha(fecha_hora(anio, mes, dia, hora, minuto, segundo, us));
}

// The expected result for whatever the conversion does not accept, and also the input of the case
// that starts out empty.
const ValorCelda kVacio = ValorCelda::vacio();

// With slashes the day comes first: "05/01/2024" is 5 January. Day, month and hour may have one
// digit, and outer blanks, the no-break space included, are ignored. A fraction is read as
// decimals of a second, so ".5" is 500000 microseconds and not 5.
INSTANTIATE_TEST_SUITE_P(
    DiaPrimero, ConvertirFecha,
    testing::Values(
        CasoConversionFecha{"DosCifras", ValorCelda::texto("05/01/2024"), fecha(2024, 1, 5)},
        CasoConversionFecha{"UnaCifra", ValorCelda::texto("5/1/2024"), fecha(2024, 1, 5)},
        CasoConversionFecha{"DiaMayorQueDoce", ValorCelda::texto("13/01/2024"), fecha(2024, 1, 13)},
        CasoConversionFecha{"ConBlancosUnicode", ValorCelda::texto("\u00A005/01/2024 "), fecha(2024, 1, 5)},
        CasoConversionFecha{"BisiestoValido", ValorCelda::texto("29/02/2024"), fecha(2024, 2, 29)},
        CasoConversionFecha{"ConHoraYMinuto", ValorCelda::texto("05/01/2024 10:30"),
                            fecha(2024, 1, 5, 10, 30)},
        CasoConversionFecha{"HoraDeUnaCifraTrasVariosBlancos", ValorCelda::texto("05/01/2024  7:05:09"),
                            fecha(2024, 1, 5, 7, 5, 9)},
        CasoConversionFecha{"FraccionCorta", ValorCelda::texto("05/01/2024 10:30:00.5"),
                            fecha(2024, 1, 5, 10, 30, 0, 500000)},
        CasoConversionFecha{"FraccionDeSeisCifras", ValorCelda::texto("31/12/9999 23:59:59.999999"),
                            fecha(9999, 12, 31, 23, 59, 59, 999999)},
        CasoConversionFecha{"Anterior1970", ValorCelda::texto("20/07/1969"), fecha(1969, 7, 20)}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// The year-first form is stricter than the slash form: month and day need two digits, so
// "2024-1-5" is empty although "5/1/2024" is read. A T must be followed by a time, and a zone mark
// rejects the whole text instead of being dropped.
INSTANTIATE_TEST_SUITE_P(
    Iso, ConvertirFecha,
    testing::Values(
        CasoConversionFecha{"SoloFecha", ValorCelda::texto("2024-01-05"), fecha(2024, 1, 5)},
        CasoConversionFecha{"ConT", ValorCelda::texto("2024-01-05T10:30:15"),
                            fecha(2024, 1, 5, 10, 30, 15)},
        CasoConversionFecha{"ConBlanco", ValorCelda::texto("2024-01-05 10:30"), fecha(2024, 1, 5, 10, 30)},
        CasoConversionFecha{"MesDeUnaCifra", ValorCelda::texto("2024-1-5"), kVacio},
        CasoConversionFecha{"TSinHora", ValorCelda::texto("2024-01-05T"), kVacio},
        CasoConversionFecha{"ConZonaHoraria", ValorCelda::texto("2024-01-05T10:30:00Z"), kVacio}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// Reading is all or nothing: a bad time or trailing text also discards a good date. "01/13/2024"
// is not retried with the month first, and a day outside its month is not carried over, so
// "31/02/2024" does not become 2 March. Numbers and booleans are not dates either, so the serial
// 45296 empties the cell.
INSTANTIATE_TEST_SUITE_P(
    SinFecha, ConvertirFecha,
    testing::Values(
        CasoConversionFecha{"TreintaYUnoDeFebrero", ValorCelda::texto("31/02/2024"), kVacio},
        CasoConversionFecha{"VeintinueveDeFebreroNoBisiesto", ValorCelda::texto("29/02/2023"), kVacio},
        CasoConversionFecha{"MesTrece", ValorCelda::texto("01/13/2024"), kVacio},
        CasoConversionFecha{"DiaCero", ValorCelda::texto("00/01/2024"), kVacio},
        CasoConversionFecha{"AnioCero", ValorCelda::texto("01/01/0000"), kVacio},
        CasoConversionFecha{"AnioDeDosCifras", ValorCelda::texto("05/01/24"), kVacio},
        CasoConversionFecha{"DiaDeTresCifras", ValorCelda::texto("005/01/2024"), kVacio},
        CasoConversionFecha{"AnioDeCincoCifras", ValorCelda::texto("05/01/20245"), kVacio},
        CasoConversionFecha{"ConGuiones", ValorCelda::texto("05-01-2024"), kVacio},
        CasoConversionFecha{"Hora24", ValorCelda::texto("05/01/2024 24:00"), kVacio},
        CasoConversionFecha{"Minuto60", ValorCelda::texto("05/01/2024 10:60"), kVacio},
        CasoConversionFecha{"Segundo60", ValorCelda::texto("05/01/2024 10:30:60"), kVacio},
        CasoConversionFecha{"MinutoDeUnaCifra", ValorCelda::texto("05/01/2024 10:5"), kVacio},
        CasoConversionFecha{"SieteCifrasDeFraccion", ValorCelda::texto("05/01/2024 10:30:00.1234567"),
                            kVacio},
        CasoConversionFecha{"FraccionSinCifras", ValorCelda::texto("05/01/2024 10:30:00."), kVacio},
        CasoConversionFecha{"HoraSinBlanco", ValorCelda::texto("05/01/202410:30"), kVacio},
        CasoConversionFecha{"TEnFechaDiaPrimero", ValorCelda::texto("05/01/2024T10:30"), kVacio},
        CasoConversionFecha{"ColaTrasLaFecha", ValorCelda::texto("05/01/2024 x"), kVacio},
        CasoConversionFecha{"Palabra", ValorCelda::texto("pendiente"), kVacio},
        CasoConversionFecha{"TextoVacio", ValorCelda::texto(""), kVacio},
        CasoConversionFecha{"SoloBlancos", ValorCelda::texto(" \u00A0"), kVacio},
        CasoConversionFecha{"Vacio", kVacio, kVacio},
        CasoConversionFecha{"NumeroDeSerie", ValorCelda::entero(45296), kVacio},
        CasoConversionFecha{"Real", ValorCelda::real(45296.5), kVacio},
        CasoConversionFecha{"Booleano", ValorCelda::booleano(true), kVacio}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// Cells that are already dates keep their time of day, and it is safe_date_str that leaves it out
// when writing. The second column holds the same date text to show that only the named column is
// converted.
TEST(ConvertirColumnaFecha, FechaHoraSeQuedaYSeEscribeSinHora) {
    Hoja hoja = hoja_de_prueba({
        {"FECHA EMISION", {fecha(2024, 1, 5, 10, 30), ValorCelda::texto("05/01/2024"),
                           ValorCelda::texto("31/02/2024")}},
        {"SERIE", {ValorCelda::texto("05/01/2024"), ValorCelda::texto("F001"), ValorCelda::vacio()}},
    });
    convertir_columna_fecha(hoja, "FECHA EMISION");
    EXPECT_EQ(valores_de(hoja, "FECHA EMISION"),
              (std::vector{fecha(2024, 1, 5, 10, 30), fecha(2024, 1, 5), kVacio}));
    EXPECT_EQ(safe_date_str(hoja.celda(0, 0)), "05/01/2024");
    EXPECT_EQ(safe_date_str(hoja.celda(1, 0)), "05/01/2024");
    // The rejected text now renders as an empty field, since the conversion left nothing in the
    // cell to write.
    EXPECT_EQ(safe_date_str(hoja.celda(2, 0)), "");
    EXPECT_EQ(hoja.celda(0, 1), ValorCelda::texto("05/01/2024"));
}

// This conversion takes one column and no flag to skip it, so an absent name throws the same kind
// of Fallo as the strict normalization, with the sheet's columns unchanged.
TEST(ConvertirColumnaFecha, ColumnaFaltanteFalla) {
    Hoja hoja = hoja_de_prueba({{"FECHA EMISION", {ValorCelda::texto("05/01/2024")}}});
    try {
        convertir_columna_fecha(hoja, "FECHA VTO");
        FAIL() << "se esperaba un fallo por columna faltante";
    } catch (const Fallo& f) {
        EXPECT_EQ(f.tipo(), TipoFallo::columna_faltante);
        EXPECT_EQ(f.descripcion(), "'FECHA VTO'");
    }
    EXPECT_EQ(hoja.columnas(), (std::vector<std::string>{"FECHA EMISION"}));
}

}  // namespace
}  // namespace kestravo
