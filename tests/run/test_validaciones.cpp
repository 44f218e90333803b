/*
 * Checks the validation that the conversion job applies to its inputs before it opens a workbook.
 * Tables of inputs go through procesar, and the text of the FalloValidacion it throws shows which
 * check stopped them. The order is required fields, RUC, period and then the workbook's existence.
 * As the workbook never exists, even good input throws, and the missing-workbook message is the
 * sign that the earlier checks passed. The last test calls the RUC and period checks directly,
 * without the trimming that procesar does first.
 */
#include "run/validaciones.h"

#include <gtest/gtest.h>

#include <string>

#include "registers/avisos_grabados.h"
#include "run/procesar.h"

namespace kestravo {
namespace {

// No workbook is needed: every check runs before the workbook is opened, so an input
// that passes the RUC and period checks ends at the workbook check.
constexpr const char* kLibroAusente = "/no-existe-kestravo/compras.xlsx";

// The same message whichever field is empty, so the cases that expect it leave the other fields
// valid, or break them on purpose to test the order.
constexpr const char* kObligatorios =
    "Todos los campos son obligatorios. Por favor, complete la información.";
// Repeats the path of kLibroAusente, so the two must change together.
constexpr const char* kSinLibro =
    "No se pudo encontrar el archivo en la ruta:\n/no-existe-kestravo/compras.xlsx";

// One set of inputs and the exact message expected for it. The register option is not part of it,
// since the test uses the same one throughout.
struct CasoEntrada {
    const char* nombre;
    const char* archivo;
    const char* ruc;
    const char* periodo;
    const char* razon_social;
    const char* mensaje;
};

class ChequeoDeEntradas : public testing::TestWithParam<CasoEntrada> {};

// Input that passes the RUC and period checks is expected to throw as well, with kSinLibro as its
// message.
TEST_P(ChequeoDeEntradas, MensajeDelPrimerChequeoFallido) {
    const CasoEntrada& c = GetParam();
    test::AvisosGrabados avisos;

    try {
        procesar({c.archivo, "Compras RCE", c.ruc, c.periodo, c.razon_social}, avisos);
        // Reached only if procesar returns normally. An exception of another type is not caught
        // below, and GoogleTest reports it as a failure.
        FAIL() << "se esperaba FalloValidacion";
    } catch (const FalloValidacion& e) {
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(e.what(), c.mensaje);
    }
    // A refused input is told through the exception alone: a call recorded here would mean that
    // the user is told twice.
    EXPECT_TRUE(avisos.llamadas.empty());
}

// A macro and not a function, because neighbouring literals are joined at compile time and the
// result can be kept as a const char*. The argument must therefore be a string literal.
#define RUC_INVALIDO(ruc) \
    "El RUC '" ruc "' es inválido. Debe tener exactamente 11 dígitos numéricos."
#define PERIODO_INCORRECTO(p) \
    "El periodo '" p "' es incorrecto. Use el formato AAAAMM (ejemplo: 202603)."

INSTANTIATE_TEST_SUITE_P(
    Obligatorios, ChequeoDeEntradas,
    testing::Values(
        CasoEntrada{"TodoVacio", "", "", "", "", kObligatorios},
        CasoEntrada{"ArchivoVacio", "", "20123456789", "202603", "X", kObligatorios},
        CasoEntrada{"RucVacio", kLibroAusente, "", "202603", "X", kObligatorios},
        CasoEntrada{"PeriodoVacio", kLibroAusente, "20123456789", "", "X", kObligatorios},
        CasoEntrada{"RazonSocialVacia", kLibroAusente, "20123456789", "202603", "",
                    kObligatorios},
        // RUC and period are trimmed before the check; the business name is not.
        CasoEntrada{"RucSoloBlancos", kLibroAusente, " \t ", "202603", "X", kObligatorios},
        CasoEntrada{"PeriodoSoloBlancos", kLibroAusente, "20123456789", "\u00A0 ", "X",
                    kObligatorios},
        CasoEntrada{"RazonSocialSoloBlancosPasa", kLibroAusente, "20123456789", "202603", "   ",
                    kSinLibro}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// All but the last case break more than one rule, and the message tells which check comes first.
// RUC "123" with an empty business name gives the required-fields message; the same RUC with
// period 209913 gives the RUC message; 209913 with a good RUC gives the period message, although
// the workbook is missing as well.
INSTANTIATE_TEST_SUITE_P(
    Orden, ChequeoDeEntradas,
    testing::Values(
        CasoEntrada{"RazonVaciaAntesQueRucMalo", kLibroAusente, "123", "202603", "",
                    kObligatorios},
        CasoEntrada{"RucAntesQuePeriodo", kLibroAusente, "123", "209913", "X",
                    RUC_INVALIDO("123")},
        CasoEntrada{"PeriodoAntesQueLibro", kLibroAusente, "20123456789", "209913", "X",
                    PERIODO_INCORRECTO("209913")},
        CasoEntrada{"LibroAusente", kLibroAusente, "20123456789", "202603", "X", kSinLibro}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

INSTANTIATE_TEST_SUITE_P(
    Ruc, ChequeoDeEntradas,
    testing::Values(
        CasoEntrada{"Prefijo10", kLibroAusente, "10123456789", "202603", "X", kSinLibro},
        CasoEntrada{"Prefijo15", kLibroAusente, "15123456789", "202603", "X", kSinLibro},
        CasoEntrada{"Prefijo17", kLibroAusente, "17123456789", "202603", "X", kSinLibro},
        CasoEntrada{"Prefijo20", kLibroAusente, "20123456789", "202603", "X", kSinLibro},
        CasoEntrada{"BlancosAlrededorPasa", kLibroAusente, " \t20123456789\u00A0\n", "202603",
                    "X", kSinLibro},
        CasoEntrada{"Prefijo30", kLibroAusente, "30123456789", "202603", "X",
                    RUC_INVALIDO("30123456789")},
        CasoEntrada{"Prefijo11", kLibroAusente, "11123456789", "202603", "X",
                    RUC_INVALIDO("11123456789")},
        CasoEntrada{"DiezDigitos", kLibroAusente, "2012345678", "202603", "X",
                    RUC_INVALIDO("2012345678")},
        CasoEntrada{"DoceDigitos", kLibroAusente, "201234567890", "202603", "X",
                    RUC_INVALIDO("201234567890")},
        CasoEntrada{"ConLetra", kLibroAusente, "2012345678A", "202603", "X",
                    RUC_INVALIDO("2012345678A")},
        CasoEntrada{"ConGuion", kLibroAusente, "20-23456789", "202603", "X",
                    RUC_INVALIDO("20-23456789")},
        CasoEntrada{"ConSigno", kLibroAusente, "+2012345678", "202603", "X",
                    RUC_INVALIDO("+2012345678")},
        CasoEntrada{"BlancoInterior", kLibroAusente, "20123 56789", "202603", "X",
                    RUC_INVALIDO("20123 56789")},
        CasoEntrada{"DigitoAnchoCompleto", kLibroAusente, "2012345678\uFF19", "202603", "X",
                    RUC_INVALIDO("2012345678\uFF19")},
        // Eight characters in eleven bytes: a byte count alone would not refuse it.
        CasoEntrada{"DigitoAnchoCompletoEnOnceBytes", kLibroAusente, "20\uFF1123456", "202603",
                    "X", RUC_INVALIDO("20\uFF1123456")},
        CasoEntrada{"MensajeConRucRecortado", kLibroAusente, "  2012345678 ", "202603", "X",
                    RUC_INVALIDO("2012345678")}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// The accepted range is tested at its edges: 202001 and 203012 pass, while 201912 and 203101, one
// month outside, do not. Months 00 and 13 are refused within a valid year. "+20263" has the right
// six characters and would parse as a number, so each character has to be a digit. Blanks around
// the period are trimmed before the check and do not appear in the message.
INSTANTIATE_TEST_SUITE_P(
    Periodo, ChequeoDeEntradas,
    testing::Values(
        CasoEntrada{"Enero2020Pasa", kLibroAusente, "20123456789", "202001", "X", kSinLibro},
        CasoEntrada{"Diciembre2030Pasa", kLibroAusente, "20123456789", "203012", "X",
                    kSinLibro},
        CasoEntrada{"BlancosAlrededorPasa", kLibroAusente, "20123456789", " 202603\t", "X",
                    kSinLibro},
        CasoEntrada{"Diciembre2019", kLibroAusente, "20123456789", "201912", "X",
                    PERIODO_INCORRECTO("201912")},
        CasoEntrada{"Enero2031", kLibroAusente, "20123456789", "203101", "X",
                    PERIODO_INCORRECTO("203101")},
        CasoEntrada{"MesCero", kLibroAusente, "20123456789", "202000", "X",
                    PERIODO_INCORRECTO("202000")},
        CasoEntrada{"Mes13", kLibroAusente, "20123456789", "202013", "X",
                    PERIODO_INCORRECTO("202013")},
        CasoEntrada{"ConGuion", kLibroAusente, "20123456789", "2026-03", "X",
                    PERIODO_INCORRECTO("2026-03")},
        CasoEntrada{"MesPrimero", kLibroAusente, "20123456789", "03/2026", "X",
                    PERIODO_INCORRECTO("03/2026")},
        CasoEntrada{"CincoDigitos", kLibroAusente, "20123456789", "20263", "X",
                    PERIODO_INCORRECTO("20263")},
        CasoEntrada{"SieteDigitos", kLibroAusente, "20123456789", "2026031", "X",
                    PERIODO_INCORRECTO("2026031")},
        CasoEntrada{"ConSigno", kLibroAusente, "20123456789", "+20263", "X",
                    PERIODO_INCORRECTO("+20263")},
        CasoEntrada{"MensajeConPeriodoRecortado", kLibroAusente, "20123456789", " 202613 ", "X",
                    PERIODO_INCORRECTO("202613")}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

#undef RUC_INVALIDO
#undef PERIODO_INCORRECTO

// The checks themselves take text that is already trimmed: a blank is a wrong character.
TEST(Validaciones, TextoSinRecortarNoPasa) {
    // The bare values pass, so the refusals that follow come from the blank alone.
    EXPECT_TRUE(validar_ruc("20123456789"));
    EXPECT_FALSE(validar_ruc(" 20123456789"));
    EXPECT_FALSE(validar_ruc("20123456789 "));
    EXPECT_TRUE(validar_periodo("202603"));
    EXPECT_FALSE(validar_periodo("202603 "));
    // Six characters with the blank in place of a digit, so a check of the length alone would let
    // it through.
    EXPECT_FALSE(validar_periodo(" 20263"));
}

}  // namespace
}  // namespace kestravo
