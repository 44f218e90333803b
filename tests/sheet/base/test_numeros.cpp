/*
 * Checks two readers of numbers that accept different text. numero_de_texto picks integer or real
 * from the way the text is written and refuses nan and integers beyond 64 bits; leer_double starts
 * from a cell value, always yields a double, trims Unicode blanks too and reads nan as a value. In
 * both, a real too large becomes infinity and one too small becomes zero. Each table of named
 * cases feeds one parameterised check, where nullopt stands for input that is not a number.
 */
#include "sheet/base/numeros.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "sheet/hoja_de_prueba.h"

namespace kestravo {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
// Unequal even to itself, so an expected NaN cannot be checked with EXPECT_EQ; LeerDouble handles
// it apart.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// ---- numero_de_texto: the text grammar used when column kinds are settled ----

struct CasoNumero {
    const char* nombre;
    std::string_view texto;
    // nullopt: the text must be refused as a number.
    std::optional<ValorCelda> esperado;
};

class NumeroDeTexto : public testing::TestWithParam<CasoNumero> {};

TEST_P(NumeroDeTexto, Lectura) {
    const CasoNumero& c = GetParam();
    // The text goes into the message in quotes so that leading and trailing blanks show when a
    // case fails.
    EXPECT_EQ(numero_de_texto(c.texto), c.esperado) << "texto: \"" << c.texto << "\"";
}

// Digits with no point or exponent give an integer. Leading zeros do not count towards its size,
// so a long run of them before a 1 is still 1. The limits are exact on both sides:
// 9223372036854775807 is read, and one more is refused instead of falling back to a real that
// would lose digits.
INSTANTIATE_TEST_SUITE_P(
    Enteros, NumeroDeTexto,
    testing::Values(
        CasoNumero{"CerosALaIzquierda", "0012", ValorCelda::entero(12)},
        CasoNumero{"ConBlancos", " 7 ", ValorCelda::entero(7)},
        CasoNumero{"ConTodosLosBlancosAscii", "\t\v\f7\r\n", ValorCelda::entero(7)},
        CasoNumero{"SignoMas", "+15", ValorCelda::entero(15)},
        CasoNumero{"SignoMenos", "-15", ValorCelda::entero(-15)},
        CasoNumero{"MenosCero", "-0", ValorCelda::entero(0)},
        CasoNumero{"RucDeOnceCifras", "20123456789", ValorCelda::entero(20123456789)},
        CasoNumero{"MuchosCerosDelante", "000000000000000000000000001", ValorCelda::entero(1)},
        CasoNumero{"MaximoDe64Bits", "9223372036854775807",
                   ValorCelda::entero(std::numeric_limits<std::int64_t>::max())},
        CasoNumero{"MinimoDe64Bits", "-9223372036854775808",
                   ValorCelda::entero(std::numeric_limits<std::int64_t>::min())},
        CasoNumero{"SobreElMaximoNoEsNumero", "9223372036854775808", std::nullopt},
        CasoNumero{"BajoElMinimoNoEsNumero", "-9223372036854775809", std::nullopt}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// A point or an exponent makes the result real even when its value is whole, so "7.0" is not the
// integer 7. 9007199254740993 is 2^53 + 1, halfway between two doubles, and the tie goes to the
// even one, 9007199254740992. Exponents too long for any integer type still have to give the right
// limit: infinity for 0.00001e99999999999999999999, zero for 12345e-99999999999999999999, and zero
// for a zero mantissa whatever the exponent.
INSTANTIATE_TEST_SUITE_P(
    Reales, NumeroDeTexto,
    testing::Values(
        CasoNumero{"ExponenteSinPunto", "1e3", ValorCelda::real(1000.0)},
        CasoNumero{"SieteComaCero", "7.0", ValorCelda::real(7.0)},
        CasoNumero{"PuntoInicial", ".5", ValorCelda::real(0.5)},
        CasoNumero{"PuntoFinal", "5.", ValorCelda::real(5.0)},
        CasoNumero{"NegativoPuntoInicial", "-.5", ValorCelda::real(-0.5)},
        CasoNumero{"ExponenteMayusculaNegativo", "1E-2", ValorCelda::real(0.01)},
        CasoNumero{"ExponenteConSigno", "+2.5e+2", ValorCelda::real(250.0)},
        CasoNumero{"ConBlancos", " 12.5\n", ValorCelda::real(12.5)},
        CasoNumero{"RedondeoAlParMasCercano", "9007199254740993.0", ValorCelda::real(9007199254740992.0)},
        CasoNumero{"EnteroLargoConPunto", "123456789012345678901234567890.0",
                   ValorCelda::real(1.2345678901234568e29)},
        CasoNumero{"Desborde", "1e400", ValorCelda::real(kInf)},
        CasoNumero{"DesbordeNegativo", "-1.5e400", ValorCelda::real(-kInf)},
        CasoNumero{"DesbordeConMuchasCifrasFraccion", "0.00001e99999999999999999999",
                   ValorCelda::real(kInf)},
        CasoNumero{"SubdesbordeACero", "1e-400", ValorCelda::real(0.0)},
        CasoNumero{"SubdesbordeConEnteroGrande", "12345e-99999999999999999999", ValorCelda::real(0.0)},
        CasoNumero{"CeroConExponenteEnorme", "0e99999999999999999999", ValorCelda::real(0.0)},
        CasoNumero{"Inf", "inf", ValorCelda::real(kInf)},
        CasoNumero{"InfinityMayusculasConMenos", "-Infinity", ValorCelda::real(-kInf)},
        CasoNumero{"InfConMas", "+INF", ValorCelda::real(kInf)}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// Only ASCII blanks are trimmed here, so a no-break space beside the 7 spoils it, and they are
// trimmed around digits but not around inf: " 7 " is a number and " inf" is not. The last case
// gives its length explicitly, because a string_view made from the bare literal would end before
// the null character.
INSTANTIATE_TEST_SUITE_P(
    NoSonNumeros, NumeroDeTexto,
    testing::Values(
        CasoNumero{"SeparadorDeMiles", "1,234.50", std::nullopt},
        CasoNumero{"ComaDecimal", "12,5", std::nullopt},
        CasoNumero{"Moneda", "S/ 10", std::nullopt},
        CasoNumero{"Porcentaje", "12%", std::nullopt},
        CasoNumero{"SoloGuion", "-", std::nullopt},
        CasoNumero{"SoloMas", "+", std::nullopt},
        CasoNumero{"Vacio", "", std::nullopt},
        CasoNumero{"SoloBlancos", "  ", std::nullopt},
        CasoNumero{"SoloPunto", ".", std::nullopt},
        CasoNumero{"DosPuntos", "1.2.3", std::nullopt},
        CasoNumero{"ExponenteSinMantisa", "e5", std::nullopt},
        CasoNumero{"ExponenteSinCifras", "1e", std::nullopt},
        CasoNumero{"ExponenteSoloSigno", "1e+", std::nullopt},
        CasoNumero{"ExponenteConPunto", "1e5.0", std::nullopt},
        CasoNumero{"DosSignos", "+-1", std::nullopt},
        CasoNumero{"BlancoEntreCifras", "1 2", std::nullopt},
        CasoNumero{"SignoSeparado", "- 1", std::nullopt},
        CasoNumero{"GuionBajo", "1_000", std::nullopt},
        CasoNumero{"Hexadecimal", "0x1A", std::nullopt},
        CasoNumero{"Nan", "nan", std::nullopt},
        CasoNumero{"NaN", "NaN", std::nullopt},
        CasoNumero{"InfConBlancoDelante", " inf", std::nullopt},
        CasoNumero{"InfConBlancoDetras", "inf ", std::nullopt},
        CasoNumero{"InfConSignoSeparado", "- inf", std::nullopt},
        CasoNumero{"InfinitoIncompleto", "infinit", std::nullopt},
        CasoNumero{"CifrasAnchas", "\uFF11\uFF12", std::nullopt},
        CasoNumero{"CifrasArabes", "\u0661\u0662", std::nullopt},
        CasoNumero{"EspacioDuroDelante", "\u00A07", std::nullopt},
        CasoNumero{"EspacioDuroDetras", "7\u00A0", std::nullopt},
        CasoNumero{"CaracterNuloDetras", std::string_view("7\0", 2), std::nullopt}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// == treats 0.0 and -0.0 as equal, so the sign of a zero is checked on its own.
TEST(NumeroDeTexto, ConservaElSignoDelCeroReal) {
    // Three ways to a negative zero: written as such, a zero mantissa with an exponent, and a
    // nonzero value that underflows.
    for (const char* texto : {"-0.0", "-0e5", "-1e-400"}) {
        const auto v = numero_de_texto(texto);
        // ASSERT rather than EXPECT: como_real below needs a value that is present and real.
        ASSERT_TRUE(v && v->es(ValorCelda::Tipo::real)) << texto;
        EXPECT_TRUE(std::signbit(v->como_real())) << texto;
    }
}

// ---- leer_double: reading a value for the amount and whole-number renderers ----

struct CasoDouble {
    // Unique within its own table only; "Vacio" appears in both tables below, and the prefixes
    // Valores and Textos keep the full test names apart.
    const char* nombre;
    ValorCelda valor;
    std::optional<double> esperado;  // NaN means "reads as not-a-number"
};

class LeerDouble : public testing::TestWithParam<CasoDouble> {};

TEST_P(LeerDouble, Lectura) {
    const CasoDouble& c = GetParam();
    const std::optional<double> x = leer_double(c.valor);
    // Stops the test on a mismatch, so past the next line both optionals are known to hold a
    // value.
    ASSERT_EQ(x.has_value(), c.esperado.has_value());
    // Neither side has a value: the input was rightly refused and there is nothing more to
    // compare.
    if (!x) return;
    // NaN compares unequal to everything, so a correct NaN result would fail the equality check in
    // the other branch.
    if (std::isnan(*c.esperado)) {
        EXPECT_TRUE(std::isnan(*x)) << *x;
    } else {
        EXPECT_EQ(*x, *c.esperado);
    }
}

// 12345678901234567 lies above 2^53, where doubles are 2 apart, so it falls midway between two of
// them and rounds to the even one, ending in 568. Booleans read as 1 and 0, while an empty cell
// and a date give no number at all.
INSTANTIATE_TEST_SUITE_P(
    Valores, LeerDouble,
    testing::Values(
        CasoDouble{"EnteroAlDobleMasCercano", ValorCelda::entero(12345678901234567), 12345678901234568.0},
        CasoDouble{"EnteroPequeno", ValorCelda::entero(-7), -7.0},
        CasoDouble{"Real", ValorCelda::real(2.5), 2.5},
        CasoDouble{"RealNoNumero", ValorCelda::real(kNaN), kNaN},
        CasoDouble{"Verdadero", ValorCelda::booleano(true), 1.0},
        CasoDouble{"Falso", ValorCelda::booleano(false), 0.0},
        CasoDouble{"Vacio", ValorCelda::vacio(), std::nullopt},
        CasoDouble{"Fecha", ValorCelda::fecha(fecha_hora(2024, 1, 5)), std::nullopt}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// More lenient than numero_de_texto in three ways: Unicode blanks such as U+00A0 and U+2003 are
// trimmed, blanks may surround inf, and nan is read in different letter cases and with a sign.
// U+200B and U+FEFF are not blanks, so they make the text unreadable as a number. Commas,
// underscores, hexadecimal and wide digits are refused by both readers.
INSTANTIATE_TEST_SUITE_P(
    Textos, LeerDouble,
    testing::Values(
        CasoDouble{"Vacio", ValorCelda::texto(""), std::nullopt},
        CasoDouble{"SoloBlancos", ValorCelda::texto(" \t"), std::nullopt},
        CasoDouble{"BlancosUnicode", ValorCelda::texto("\u00A012.5\u2003"), 12.5},
        CasoDouble{"BlancosAscii", ValorCelda::texto(" \t12\n"), 12.0},
        CasoDouble{"SignoMas", ValorCelda::texto("+7"), 7.0},
        CasoDouble{"PuntoInicial", ValorCelda::texto("-.5"), -0.5},
        CasoDouble{"PuntoFinal", ValorCelda::texto("5."), 5.0},
        CasoDouble{"Exponente", ValorCelda::texto("1e3"), 1000.0},
        CasoDouble{"DecimalAlMasCercano", ValorCelda::texto("0.1"), 0.1},
        CasoDouble{"Desborde", ValorCelda::texto("1e400"), kInf},
        CasoDouble{"Subdesborde", ValorCelda::texto("1e-400"), 0.0},
        CasoDouble{"Inf", ValorCelda::texto("inf"), kInf},
        CasoDouble{"InfinityConMas", ValorCelda::texto("+Infinity"), kInf},
        CasoDouble{"InfConMenosYBlancos", ValorCelda::texto(" -INF "), -kInf},
        CasoDouble{"Nan", ValorCelda::texto("nan"), kNaN},
        CasoDouble{"NanConSigno", ValorCelda::texto("-NaN"), kNaN},
        CasoDouble{"NanMayusculas", ValorCelda::texto("NAN"), kNaN},
        CasoDouble{"NanConCola", ValorCelda::texto("nanx"), std::nullopt},
        CasoDouble{"Palabra", ValorCelda::texto("abc"), std::nullopt},
        CasoDouble{"ComaDecimal", ValorCelda::texto("12,5"), std::nullopt},
        CasoDouble{"GuionBajo", ValorCelda::texto("1_000"), std::nullopt},
        CasoDouble{"CifrasAnchas", ValorCelda::texto("\uFF11\uFF12"), std::nullopt},
        CasoDouble{"SignoSeparado", ValorCelda::texto("- 5"), std::nullopt},
        CasoDouble{"ExponenteIncompleto", ValorCelda::texto("1e"), std::nullopt},
        CasoDouble{"SoloPunto", ValorCelda::texto("."), std::nullopt},
        CasoDouble{"Hexadecimal", ValorCelda::texto("0x10"), std::nullopt},
        CasoDouble{"EspacioDeAnchoCero", ValorCelda::texto("\u200B12"), std::nullopt},
        CasoDouble{"MarcaDeOrden", ValorCelda::texto("\uFEFF12"), std::nullopt}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

}  // namespace
}  // namespace kestravo
