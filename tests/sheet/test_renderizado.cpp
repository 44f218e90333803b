/*
 * Fixes the exact text that each cell renderer and the zero-padding helper give, since one
 * differing character would change the written line. Tables of cases pass a cell, plus a width or
 * precision where it matters, through one function and compare the whole result. The first table
 * runs the same values through the integer and decimal renderers together, to show where they
 * part; later ones go into rounding, number reading, dates and padding. The last test chains the
 * append forms on one string, as when a line of fields is built.
 */
#include "sheet/renderizado.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "sheet/hoja_de_prueba.h"

namespace kestravo {
namespace {

// Infinity is treated differently by the renderers: it has no integer text and gives "", while
// texto_celda and safe_float_str write "inf".
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- The four number renderers on the same values ----

struct EjemploRenderizador {
    const char* nombre;
    ValorCelda val;
    // From safe_int_str without a width: the fraction is cut toward zero, not rounded, so 7.9
    // gives "7" and -7.9 gives "-7". A value that cannot be read gives an empty field.
    const char* int_str;
    // The same with a minimum width of 2, in which the sign counts: 7 becomes "07" but "-7"
    // already fills it. Blank or unreadable values stay empty and are not padded to "00".
    const char* int_str_2;
    // From safe_float_str with its default precision, which these results show to be two decimals.
    const char* float_str;
    // The same with three decimals, which apply to values that were read: an integer 0 gives
    // "0.000", but a blank or unreadable cell gives the fixed "0.00".
    const char* float_str_3;
};

class EjemplosRenderizador : public testing::TestWithParam<EjemploRenderizador> {};

// Four expectations on one value keep the differences visible in one row: -0.001 loses its sign as
// an integer, "0", and keeps it as a decimal, "-0.00".
TEST_P(EjemplosRenderizador, LosCuatroRenderizadores) {
    const EjemploRenderizador& c = GetParam();
    EXPECT_EQ(safe_int_str(c.val), c.int_str);
    EXPECT_EQ(safe_int_str(c.val, 2), c.int_str_2);
    EXPECT_EQ(safe_float_str(c.val), c.float_str);
    EXPECT_EQ(safe_float_str(c.val, 3), c.float_str_3);
}

// Text goes through the same number reading as numeric cells, so " 12.5 " and "1e3" are accepted,
// while a decimal comma makes "12,5" count as blank. A boolean counts as 1 or 0, and a date is not
// a number. The value 1e20 lies beyond a 64-bit integer and must still show all its digits.
INSTANTIATE_TEST_SUITE_P(
    Tabla, EjemplosRenderizador,
    testing::Values(
        EjemploRenderizador{"Vacio", ValorCelda::vacio(), "", "", "0.00", "0.00"},
        EjemploRenderizador{"TextoVacio", ValorCelda::texto(""), "", "", "0.00", "0.00"},
        EjemploRenderizador{"TextoBlanco", ValorCelda::texto(" "), "", "", "0.00", "0.00"},
        EjemploRenderizador{"Entero7", ValorCelda::entero(7), "7", "07", "7.00", "7.000"},
        EjemploRenderizador{"Entero0", ValorCelda::entero(0), "0", "00", "0.00", "0.000"},
        EjemploRenderizador{"Entero123", ValorCelda::entero(123), "123", "123", "123.00", "123.000"},
        EjemploRenderizador{"Real7_9", ValorCelda::real(7.9), "7", "07", "7.90", "7.900"},
        EjemploRenderizador{"RealMenos7_9", ValorCelda::real(-7.9), "-7", "-7", "-7.90", "-7.900"},
        EjemploRenderizador{"RealMenos0_001", ValorCelda::real(-0.001), "0", "00", "-0.00", "-0.001"},
        EjemploRenderizador{"Real2_675", ValorCelda::real(2.675), "2", "02", "2.67", "2.675"},
        EjemploRenderizador{"Real0_125", ValorCelda::real(0.125), "0", "00", "0.12", "0.125"},
        EjemploRenderizador{"Real1e20", ValorCelda::real(1e20), "100000000000000000000",
                            "100000000000000000000", "100000000000000000000.00",
                            "100000000000000000000.000"},
        EjemploRenderizador{"Texto0012", ValorCelda::texto("0012"), "12", "12", "12.00", "12.000"},
        EjemploRenderizador{"Texto12_5ConBlancos", ValorCelda::texto(" 12.5 "), "12", "12", "12.50",
                            "12.500"},
        EjemploRenderizador{"Texto1e3", ValorCelda::texto("1e3"), "1000", "1000", "1000.00",
                            "1000.000"},
        EjemploRenderizador{"TextoComaDecimal", ValorCelda::texto("12,5"), "", "", "0.00", "0.00"},
        EjemploRenderizador{"TextoAbc", ValorCelda::texto("abc"), "", "", "0.00", "0.00"},
        EjemploRenderizador{"TextoNan", ValorCelda::texto("nan"), "", "", "0.00", "0.00"},
        EjemploRenderizador{"BooleanoVerdadero", ValorCelda::booleano(true), "1", "01", "1.00",
                            "1.000"},
        EjemploRenderizador{"FechaHora", ValorCelda::fecha(fecha_hora(2024, 1, 5, 10, 30)), "", "",
                            "0.00", "0.00"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- texto_celda ----

struct CasoTexto {
    const char* nombre;
    ValorCelda val;
    // The complete text, including the ".0" that marks a real: dropping that ending belongs to
    // normalizar_columnas_texto, not to this renderer.
    const char* esperado;
};

class TextoCelda : public testing::TestWithParam<CasoTexto> {};

TEST_P(TextoCelda, Texto) {
    const CasoTexto& c = GetParam();
    EXPECT_EQ(texto_celda(c.val), c.esperado);
}

// Reals use the shortest digits that read back as the same double, so 0.1 + 0.2 shows
// "0.30000000000000004". Plain notation runs from 0.0001 up to just below 1e16, with ".0" added to
// whole values; outside that range the exponent has a sign and at least two digits, as in "1e-05".
// The cases sit on both sides of each limit: 9999999999999998.0 is plain and 1e16 is not. NaN
// loses its sign, but zero and infinity keep theirs.
INSTANTIATE_TEST_SUITE_P(
    Reales, TextoCelda,
    testing::Values(
        CasoTexto{"Cinco", ValorCelda::real(5.0), "5.0"},
        CasoTexto{"DoceConSetentaYCinco", ValorCelda::real(12.75), "12.75"},
        CasoTexto{"Cero", ValorCelda::real(0.0), "0.0"},
        CasoTexto{"CeroNegativo", ValorCelda::real(-0.0), "-0.0"},
        CasoTexto{"UnDiezmilesimo", ValorCelda::real(0.0001), "0.0001"},
        CasoTexto{"UnCienmilesimo", ValorCelda::real(0.00001), "1e-05"},
        CasoTexto{"BajoUnDiezmilesimo", ValorCelda::real(0.000099), "9.9e-05"},
        CasoTexto{"FijoConCerosTrasElPunto", ValorCelda::real(0.00012345), "0.00012345"},
        CasoTexto{"DiezALaQuince", ValorCelda::real(1e15), "1000000000000000.0"},
        CasoTexto{"MayorDobleBajoDiezALaDieciseis", ValorCelda::real(9999999999999998.0),
                  "9999999999999998.0"},
        CasoTexto{"DiezALaDieciseis", ValorCelda::real(1e16), "1e+16"},
        CasoTexto{"UnoComaCincoPorDiezALaDieciseis", ValorCelda::real(1.5e16), "1.5e+16"},
        CasoTexto{"ExponenteDeTresCifras", ValorCelda::real(1e100), "1e+100"},
        CasoTexto{"NegativoEnNotacionExponencial", ValorCelda::real(-1.5e-7), "-1.5e-07"},
        CasoTexto{"CeroComaUnoMasCeroComaDos", ValorCelda::real(0.1 + 0.2), "0.30000000000000004"},
        CasoTexto{"FraccionLarga", ValorCelda::real(123456789.125), "123456789.125"},
        CasoTexto{"Cien", ValorCelda::real(100.0), "100.0"},
        CasoTexto{"Infinito", ValorCelda::real(kInf), "inf"},
        CasoTexto{"MenosInfinito", ValorCelda::real(-kInf), "-inf"},
        CasoTexto{"NoNumero", ValorCelda::real(kNaN), "nan"},
        CasoTexto{"NoNumeroNegativo", ValorCelda::real(-kNaN), "nan"},
        CasoTexto{"DiezALaMenos300", ValorCelda::real(1e-300), "1e-300"},
        CasoTexto{"MenorSubnormal", ValorCelda::real(5e-324), "5e-324"},
        CasoTexto{"MayorDoble", ValorCelda::real(1.7976931348623157e308),
                  "1.7976931348623157e+308"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// Text passes through untrimmed and integers keep their full 64-bit value. A date shows its time
// even at midnight, and the microseconds appear, with six digits, only when they are not zero: 1
// is written ".000001". Years are padded to four digits, and dates before 1970 must not slip by a
// second or a day.
INSTANTIATE_TEST_SUITE_P(
    OtrosTipos, TextoCelda,
    testing::Values(
        CasoTexto{"Vacio", ValorCelda::vacio(), ""},
        CasoTexto{"TextoTalCual", ValorCelda::texto(" 007 "), " 007 "},
        CasoTexto{"EnteroGrande", ValorCelda::entero(20123456789), "20123456789"},
        CasoTexto{"EnteroNegativoMinimo", ValorCelda::entero(std::numeric_limits<std::int64_t>::min()),
                  "-9223372036854775808"},
        CasoTexto{"Verdadero", ValorCelda::booleano(true), "True"},
        CasoTexto{"Falso", ValorCelda::booleano(false), "False"},
        CasoTexto{"FechaMedianoche", ValorCelda::fecha(fecha_hora(2024, 1, 5)), "2024-01-05 00:00:00"},
        CasoTexto{"FechaConMedioSegundo", ValorCelda::fecha(fecha_hora(2024, 1, 5, 10, 30, 0, 500000)),
                  "2024-01-05 10:30:00.500000"},
        CasoTexto{"FechaConUnMicrosegundo", ValorCelda::fecha(fecha_hora(2024, 12, 31, 23, 59, 59, 1)),
                  "2024-12-31 23:59:59.000001"},
        CasoTexto{"UltimoMicrosegundoDe1969",
                  ValorCelda::fecha(fecha_hora(1969, 12, 31, 23, 59, 59, 999999)),
                  "1969-12-31 23:59:59.999999"},
        CasoTexto{"Fecha1900", ValorCelda::fecha(fecha_hora(1900, 2, 28, 6, 7, 8)),
                  "1900-02-28 06:07:08"},
        CasoTexto{"AnioDeUnaCifra", ValorCelda::fecha(fecha_hora(1, 1, 1)), "0001-01-01 00:00:00"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- safe_float_str beyond the examples ----

struct CasoImporte {
    const char* nombre;
    ValorCelda val;
    // Number of decimals, passed as is; unlike the first table, these cases also use zero, very
    // long and negative precisions.
    int precision;
    const char* esperado;
};

class SafeFloatStr : public testing::TestWithParam<CasoImporte> {};

TEST_P(SafeFloatStr, Texto) {
    const CasoImporte& c = GetParam();
    EXPECT_EQ(safe_float_str(c.val, c.precision), c.esperado);
}

// Rounding works on the stored binary value and exact ties go to the even digit, so 2.5 gives "2"
// and 3.5 gives "4"; adding a half before cutting would break the first. Integers pass through a
// double: above 2^53 not each one exists, and 12345678901234567 comes out ending in 568. Long
// results must not be cut by a fixed buffer, as the 70-decimal case shows. A negative precision
// gives six decimals, not the default two.
INSTANTIATE_TEST_SUITE_P(
    Redondeo, SafeFloatStr,
    testing::Values(
        // 0.125 and 0.375 are exact ties; 2.675 is stored just below its decimal text.
        CasoImporte{"EmpateHaciaParAbajo", ValorCelda::real(0.125), 2, "0.12"},
        CasoImporte{"EmpateHaciaParArriba", ValorCelda::real(0.375), 2, "0.38"},
        CasoImporte{"BinarioBajoElEmpate", ValorCelda::real(2.675), 2, "2.67"},
        CasoImporte{"EmpateSinDecimalesAbajo", ValorCelda::real(2.5), 0, "2"},
        CasoImporte{"EmpateSinDecimalesArriba", ValorCelda::real(3.5), 0, "4"},
        CasoImporte{"TasaConTresDecimales", ValorCelda::real(3.75), 3, "3.750"},
        CasoImporte{"NegativoQueRedondeaACero", ValorCelda::real(-0.001), 2, "-0.00"},
        CasoImporte{"CeroNegativo", ValorCelda::real(-0.0), 2, "-0.00"},
        CasoImporte{"DiezALaVeinte", ValorCelda::real(1e20), 2, "100000000000000000000.00"},
        CasoImporte{"DosALaSetenta", ValorCelda::real(1180591620717411303424.0), 2,
                    "1180591620717411303424.00"},
        CasoImporte{"EnteroSobreDosALaCincuentaYTres", ValorCelda::entero(12345678901234567), 2,
                    "12345678901234568.00"},
        CasoImporte{"PrecisionLarga", ValorCelda::real(0.1), 70,
                    "0.1000000000000000055511151231257827021181583404541015625000000000000000"},
        CasoImporte{"PrecisionNegativaComoOmitida", ValorCelda::real(1.5), -1, "1.500000"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// Separates blank from read. A NaN cell and the text "NaN" count as blank and give "0.00" even at
// precision 3, but "NAN" is read as a number and prints "nan". Signs and a missing digit on one
// side of the point are accepted; underscores and full-width digits are not. Trimming covers the
// no-break and ideographic spaces but not the zero-width space, so that text fails to read.
INSTANTIATE_TEST_SUITE_P(
    Lectura, SafeFloatStr,
    testing::Values(
        CasoImporte{"RealNoNumeroEsBlanco", ValorCelda::real(kNaN), 3, "0.00"},
        CasoImporte{"TextoNaNEsBlanco", ValorCelda::texto(" NaN "), 2, "0.00"},
        CasoImporte{"TextoNANSeLeeComoNoNumero", ValorCelda::texto("NAN"), 2, "nan"},
        CasoImporte{"TextoMenosNanSinSigno", ValorCelda::texto("-nan"), 2, "nan"},
        CasoImporte{"RealInfinito", ValorCelda::real(kInf), 2, "inf"},
        CasoImporte{"TextoMenosInfinity", ValorCelda::texto("-Infinity"), 3, "-inf"},
        CasoImporte{"TextoConEspaciosUnicode", ValorCelda::texto("\u00A012.5\u3000"), 2, "12.50"},
        CasoImporte{"TextoConSignoMas", ValorCelda::texto("+7"), 2, "7.00"},
        CasoImporte{"TextoPuntoFinal", ValorCelda::texto("12."), 2, "12.00"},
        CasoImporte{"TextoPuntoInicial", ValorCelda::texto("-.5"), 2, "-0.50"},
        CasoImporte{"TextoGuionBajo", ValorCelda::texto("1_000"), 2, "0.00"},
        CasoImporte{"TextoCifrasAnchas", ValorCelda::texto("\uFF11\uFF12"), 2, "0.00"},
        CasoImporte{"TextoConEspacioDeAnchoCero", ValorCelda::texto("\u200B12"), 2, "0.00"},
        CasoImporte{"BooleanoFalso", ValorCelda::booleano(false), 3, "0.000"},
        CasoImporte{"FechaNoSeLee", ValorCelda::fecha(fecha_hora(1969, 7, 20)), 3, "0.00"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- safe_int_str beyond the examples ----

struct CasoEntero {
    const char* nombre;
    ValorCelda val;
    // The minimum total width, sign included, and not a number of zeros to add; 0 asks for no
    // padding.
    int zeros;
    const char* esperado;
};

class SafeIntStr : public testing::TestWithParam<CasoEntero> {};

TEST_P(SafeIntStr, Texto) {
    const CasoEntero& c = GetParam();
    EXPECT_EQ(safe_int_str(c.val, c.zeros), c.esperado);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, SafeIntStr,
    testing::Values(
        CasoEntero{"DiezALaVeinteConTodasLasCifras", ValorCelda::real(1e20), 0,
                   "100000000000000000000"},
        CasoEntero{"EnteroSobreDosALaCincuentaYTres", ValorCelda::entero(12345678901234567), 0,
                   "12345678901234568"},
        CasoEntero{"EnteroMinimoExacto", ValorCelda::entero(std::numeric_limits<std::int64_t>::min()),
                   0, "-9223372036854775808"},
        CasoEntero{"EntreMenosUnoYCeroSinSigno", ValorCelda::real(-0.5), 3, "000"},
        CasoEntero{"CeroNegativoSinSigno", ValorCelda::real(-0.0), 0, "0"},
        CasoEntero{"NegativoRellenoTrasElSigno", ValorCelda::real(-1.5), 3, "-01"},
        CasoEntero{"TextoNegativoConBlancos", ValorCelda::texto("  -7.99 "), 0, "-7"},
        CasoEntero{"MasLargoQueElAncho", ValorCelda::entero(12345), 2, "12345"},
        CasoEntero{"Infinito", ValorCelda::real(kInf), 2, ""},
        CasoEntero{"TextoInf", ValorCelda::texto("inf"), 0, ""},
        CasoEntero{"RealNoNumero", ValorCelda::real(kNaN), 2, ""},
        CasoEntero{"TextoNANNoNumero", ValorCelda::texto("NAN"), 2, ""},
        CasoEntero{"BooleanoFalso", ValorCelda::booleano(false), 2, "00"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- safe_date_str ----

struct CasoFecha {
    const char* nombre;
    ValorCelda val;
    // Day, month and year with slashes, or an empty string when the cell does not hold a date.
    const char* esperado;
};

class SafeDateStr : public testing::TestWithParam<CasoFecha> {};

TEST_P(SafeDateStr, Texto) {
    const CasoFecha& c = GetParam();
    EXPECT_EQ(safe_date_str(c.val), c.esperado);
}

// The type of the cell decides, not its look: the text "05/01/2024" and the serial 45296 give "",
// so a column must go through convertir_columna_fecha before its text dates can be written. The
// last instant of 1969 has to stay on 31/12/1969; cutting a negative count from 1970 toward zero
// would move it to the next day. The year takes four digits, so 900 is "0900".
INSTANTIATE_TEST_SUITE_P(
    Casos, SafeDateStr,
    testing::Values(
        CasoFecha{"Medianoche", ValorCelda::fecha(fecha_hora(2024, 1, 5)), "05/01/2024"},
        CasoFecha{"ConHoraSoloFecha", ValorCelda::fecha(fecha_hora(2024, 1, 5, 10, 30)), "05/01/2024"},
        CasoFecha{"UltimoInstanteDe1969",
                  ValorCelda::fecha(fecha_hora(1969, 12, 31, 23, 59, 59, 999999)), "31/12/1969"},
        CasoFecha{"AnioDeTresCifras", ValorCelda::fecha(fecha_hora(900, 2, 1)), "01/02/0900"},
        CasoFecha{"TextoDeFecha", ValorCelda::texto("05/01/2024"), ""},
        CasoFecha{"TextoVacio", ValorCelda::texto(""), ""},
        CasoFecha{"Vacio", ValorCelda::vacio(), ""},
        CasoFecha{"NumeroDeSerie", ValorCelda::entero(45296), ""}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- rellenar_ceros ----

struct CasoRelleno {
    const char* nombre;
    const char* texto;
    // Minimum width in characters, not bytes; zero or a negative value leaves the text as it is.
    int ancho;
    const char* esperado;
};

class RellenarCeros : public testing::TestWithParam<CasoRelleno> {};

TEST_P(RellenarCeros, Texto) {
    const CasoRelleno& c = GetParam();
    EXPECT_EQ(rellenar_ceros(c.texto, c.ancho), c.esperado);
}

// Zeros go at the front, or behind a leading plus or minus, which counts toward the width: "-7" at
// 3 is "-07", and a lone "-" at 2 is "-0". A sign elsewhere is an ordinary character, so "7-"
// becomes "07-". The Ñ takes two bytes in UTF-8 but counts as one character; counting bytes would
// leave it unpadded at width 2. Nothing checks for digits, and an empty text is padded too, unlike
// a blank cell in safe_int_str.
INSTANTIATE_TEST_SUITE_P(
    Casos, RellenarCeros,
    testing::Values(
        CasoRelleno{"UnaCifra", "7", 2, "07"},
        CasoRelleno{"VacioADos", "", 2, "00"},
        CasoRelleno{"VacioAUno", "", 1, "0"},
        CasoRelleno{"NegativoTrasElSigno", "-7", 3, "-07"},
        CasoRelleno{"PositivoTrasElSigno", "+5", 3, "+05"},
        CasoRelleno{"SoloSigno", "-", 2, "-0"},
        CasoRelleno{"MasLargoQueElAncho", "123", 2, "123"},
        CasoRelleno{"LetrasDelAncho", "RH", 2, "RH"},
        CasoRelleno{"SignoNoInicialNoCuenta", "7-", 3, "07-"},
        CasoRelleno{"MultibyteCuentaComoUno", "\u00D1", 2, "0\u00D1"},
        CasoRelleno{"MultibyteYaDelAncho", "\u00D1A", 2, "\u00D1A"},
        CasoRelleno{"AnchoCero", "7", 0, "7"},
        CasoRelleno{"AnchoNegativo", "7", -3, "7"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// The append forms write after what the line already holds and never look at it: a sign
// or a wide character earlier in the line must not change the field.
TEST(FormasAgregar, EscribenSoloElCampoAlFinal) {
    // The starting text is a trap: it begins with a minus sign and holds a two-byte character,
    // both of which matter to padding if the whole line is measured.
    std::string linea = "-|\u00D1|";
    // Measured over the whole line, the width of 3 would already be reached and the field would be
    // "7" instead of "007".
    agregar_safe_int_str(linea, ValorCelda::entero(7), 3);
    linea += '|';
    // The zeros must follow this field's own sign, giving "-07", and not the minus at the start of
    // the line.
    agregar_rellenar_ceros(linea, "-7", 3);
    linea += '|';
    // An empty cell adds the fixed "0.00" here too, although three decimals are asked for.
    agregar_safe_float_str(linea, ValorCelda::vacio(), 3);
    linea += '|';
    agregar_safe_date_str(linea, ValorCelda::fecha(fecha_hora(2024, 1, 5)));
    linea += '|';
    agregar_texto_celda(linea, ValorCelda::real(0.5));
    // Comparing the entire line also shows that the earlier text was kept and that no call added a
    // separator of its own.
    EXPECT_EQ(linea, "-|\u00D1|007|-07|0.00|05/01/2024|0.5");
}

}  // namespace
}  // namespace kestravo
