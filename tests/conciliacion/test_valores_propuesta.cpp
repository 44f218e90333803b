// How a proposal's fields read: amounts to the céntimo, rates to the thousandth, dates that
// exist, and the pieces of a CAR. Each table holds the edges on both sides.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "conciliacion/decodificacion.h"
#include "conciliacion/valores.h"

namespace kestravo {
namespace {

using namespace std::chrono;

// An empty field reads as zero, while a lone "-" reads as nothing. The limit of 15 digits before
// the point is counted after leading zeros: "0001000000000000000" still has 16 and is refused, but
// "000000000000000001.5" has just one and gives 150. The largest amount accepted,
// 99999999999999999 céntimos, fits in an int64.
TEST(ValoresPropuesta, ImporteEnCentimos) {
    const std::pair<const char*, std::optional<std::int64_t>> casos[] = {
        {"", 0},
        {"0", 0},
        {"-0", 0},
        {"29", 2900},
        {"24.5", 2450},
        {"24.58", 2458},
        {"-9985.36", -998536},
        {"0.001", std::nullopt},     // a fraction of a céntimo
        {"24.580000", 2458},         // zeros past the céntimo change nothing
        {"999999999999999.99", 99999999999999999},
        {"1000000000000000", std::nullopt},  // 16 digits before the point
        {"0001000000000000000", std::nullopt},
        {"000000000000000001.5", 150},
        {"-", std::nullopt},
        {"+5", std::nullopt},
        {".5", std::nullopt},
        {"5.", std::nullopt},
        {"1,180.00", std::nullopt},
        {"1180,00", std::nullopt},
        {"1e3", std::nullopt},
        {"1 180", std::nullopt},
        {"--5", std::nullopt},
        {"5-", std::nullopt},
        {"١٢", std::nullopt},  // digits of another script
    };
    for (const auto& [texto, centimos] : casos) {
        // Comparing optionals keeps a refused text apart from one that reads as 0.
        EXPECT_EQ(leer_centimos(texto), centimos) << "«" << texto << "»";
    }
}

// Unlike an amount, an empty rate is refused, and so is a negative one. Six digits before the
// point is the most allowed: "999999.999" becomes 999999999, which an int32 holds. A fourth
// decimal must be zero, so "3.7120" passes and "3.7125" is refused rather than rounded.
TEST(ValoresPropuesta, TipoDeCambioEnMilesimas) {
    const std::pair<const char*, std::optional<std::int32_t>> casos[] = {
        {"1.000", 1000},   {"1", 1000},          {"3.7", 3700},         {"3.712", 3712},
        {"3.7120", 3712},  {"3.7125", std::nullopt}, {"999999.999", 999999999},
        {"1000000", std::nullopt}, {"0", 0},     {"", std::nullopt},    {"-3.712", std::nullopt},
        {"3,712", std::nullopt},   {"S/ 1", std::nullopt},
    };
    for (const auto& [texto, milesimas] : casos) {
        EXPECT_EQ(leer_milesimas(texto), milesimas) << "«" << texto << "»";
    }
}

// The widths and the slashes are fixed, with nothing allowed after the year. The day is checked
// against its month and year: 29 February passes in 2024, a leap year, and fails in 2026.
TEST(ValoresPropuesta, FechaDiaMesAnio) {
    const std::pair<const char*, std::optional<year_month_day>> casos[] = {
        {"05/03/2026", 2026y / March / 5},
        {"29/02/2024", 2024y / February / 29},
        {"31/12/1999", 1999y / December / 31},
        {"29/02/2026", std::nullopt},
        {"31/04/2026", std::nullopt},
        {"00/03/2026", std::nullopt},
        {"05/13/2026", std::nullopt},
        {"5/3/2026", std::nullopt},
        {"2026-03-05", std::nullopt},
        {"05-03-2026", std::nullopt},
        {"05/03/26", std::nullopt},
        {"05/03/2026 00:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& [texto, dia] : casos) {
        EXPECT_EQ(leer_fecha(texto), dia) << "«" << texto << "»";
    }
}

// A CAR is 27 characters with no separators, cut by position into 11 + 2 + 4 + 10.
TEST(ValoresPropuesta, PiezasDeUnCar) {
    // The document of the example: RUC 20000000003, type 01, series E001, number 146.
    const std::string_view car = "2000000000301E0010000000146";
    EXPECT_TRUE(es_pieza_de_car(car.substr(0, 11), "20000000003"));
    // A value shorter than its piece is compared as if padded with zeros on the left, so "1"
    // matches "01".
    EXPECT_TRUE(es_pieza_de_car(car.substr(11, 2), "1"));
    EXPECT_TRUE(es_pieza_de_car(car.substr(11, 2), "01"));
    // Letter case is ignored.
    EXPECT_TRUE(es_pieza_de_car(car.substr(13, 4), "e001"));
    EXPECT_TRUE(es_pieza_de_car(car.substr(17, 10), "146"));
    EXPECT_TRUE(es_pieza_de_car(car.substr(17, 10), "0000000146"));
    EXPECT_FALSE(es_pieza_de_car(car.substr(17, 10), "1460"));
    // Padding goes in front of the whole value: "E01" becomes "0E01", which is not "E001".
    EXPECT_FALSE(es_pieza_de_car(car.substr(13, 4), "E01"));
    // A longer value is cut to its rightmost characters.
    EXPECT_TRUE(es_pieza_de_car("0000000146", "990000000146"));
    EXPECT_FALSE(es_pieza_de_car("0000000146", "990000000147"));
    // By the same padding an empty value becomes "0000", so it matches a piece made of zeros.
    EXPECT_TRUE(es_pieza_de_car("0000", ""));
}

TEST(ValoresPropuesta, MonedaYPeriodo) {
    EXPECT_TRUE(es_moneda("PEN"));
    EXPECT_TRUE(es_moneda("usd"));
    EXPECT_FALSE(es_moneda("PE"));
    EXPECT_FALSE(es_moneda("PENS"));
    EXPECT_FALSE(es_moneda("S/."));
    EXPECT_FALSE(es_moneda("118"));
    EXPECT_TRUE(es_periodo("202603"));
    EXPECT_FALSE(es_periodo("20263"));
    EXPECT_FALSE(es_periodo("2026-03"));
    EXPECT_FALSE(es_periodo("2026031"));
}

// ---------------------------------------------------------------------------------------
// Decoding.

std::string decodificado(std::string_view bytes) {
    std::string t;
    // The decoder appends to the string it is given, so each call starts from an empty one.
    agregar_decodificado(t, bytes);
    return t;
}

TEST(DecodificacionPropuesta, Utf8Estricto) {
    const std::pair<std::string_view, bool> casos[] = {
        {"", true},
        {"MUÑOZ", true},
        {"\xE2\x82\xAC", true},          // €
        {"\xF0\x9F\x98\x80", true},      // U+1F600
        {"\xF4\x8F\xBF\xBF", true},      // U+10FFFF
        {"\xF4\x90\x80\x80", false},     // past U+10FFFF
        {"\xC3", false},                 // cut
        {"\xE2\x82", false},
        {"\xC0\xAF", false},             // overlong "/"
        {"\xE0\x80\xAF", false},
        {"\xED\xA0\x80", false},         // a surrogate
        {"\x80", false},
        {"MU\xD1OZ", false},             // Windows-1252
        {"\xF8\x88\x80\x80\x80", false},
    };
    for (const auto& [bytes, valido] : casos) {
        // PrintToString escapes the bytes that are not text, so a failure message stays readable.
        EXPECT_EQ(es_utf8(bytes), valido) << testing::PrintToString(std::string(bytes));
    }
}

// 0xD1 followed by "O" is not valid UTF-8, so the text is read one byte per character.
TEST(DecodificacionPropuesta, Windows1252CuandoNoEsUtf8) {
    EXPECT_EQ(decodificado("MU\xD1OZ Jos\xE9"), "MUÑOZ José");
    // Valid UTF-8 has to pass through unchanged; read as Windows-1252, its Ñ (C3 91) would come
    // out as "Ã‘".
    EXPECT_EQ(decodificado("MUÑOZ"), "MUÑOZ");
    // The upper half's first row is Windows-1252's own, its unassigned bytes the C1 controls.
    EXPECT_EQ(decodificado("\x80\x82\x85\x8A\x91\x92\x93\x94\x96\x97\x99\x9C\x9F"), "€‚…Š‘’“”–—™œŸ");
    EXPECT_EQ(decodificado("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
    EXPECT_EQ(decodificado("\xA0\xAA\xBA\xC1\xFF"), "\u00A0ªºÁÿ");
}

// Text is replaced in a single pass, so "&amp;amp;" loses one level and stops at "&amp;". Entity
// names are case-sensitive, though the x of a hexadecimal number is not. Whatever is not
// recognised stays as written: no closing semicolon, number zero, a surrogate, or 1114112, one
// past the last code point.
TEST(DecodificacionPropuesta, EntidadesHtml) {
    const std::pair<const char*, const char*> casos[] = {
        {"A &amp; B", "A & B"},
        {"&lt;&gt;&quot;&apos;", "<>\"'"},
        {"A&nbsp;B", "A\u00A0B"},
        {"&#209;&#xf1;&#XD1;", "ÑñÑ"},
        {"&amp;amp;", "&amp;"},
        {"&AMP; &copy; &; &#; &#x; &#0; &#xD800; &#1114112; &amp", "&AMP; &copy; &; &#; &#x; &#0; &#xD800; &#1114112; &amp"},
        {"P&G", "P&G"},
        {"&&amp;", "&&"},
    };
    for (const auto& [texto, esperado] : casos) {
        std::string t;
        agregar_sin_entidades(t, texto);
        EXPECT_EQ(t, esperado) << texto;
    }
}

TEST(DecodificacionPropuesta, NombresPlegados) {
    EXPECT_EQ(plegar_nombre("Apellidos Nombres/ Razón  Social"), "apellidos nombres/ razon social");
    EXPECT_EQ(plegar_nombre("  FECHA DE EMISIÓN\t"), "fecha de emision");
    // A no-break space counts as a space, so a heading that has one still folds to the same name.
    EXPECT_EQ(plegar_nombre("Año\u00A0Ñandú Ü"), "ano nandu u");
    EXPECT_EQ(plegar_nombre("Est. Comp."), "est. comp.");
    EXPECT_EQ(plegar_nombre("Æ×ß"), "Æ×ß");  // no base letter to fold to
    // A cut UTF-8 sequence is kept byte for byte instead of being dropped.
    EXPECT_EQ(plegar_nombre("\xC3"), "\xC3");
}

}  // namespace
}  // namespace kestravo
