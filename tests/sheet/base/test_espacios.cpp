/*
 * Settles which code points count as white space, how trimming applies that set to UTF-8 text, and
 * how characters are counted. The set is checked one code point at a time; the trimming table then
 * shows that blanks go only from the ends and only as whole, well-formed sequences, with broken
 * bytes treated as visible text.
 */
#include "sheet/base/espacios.h"

#include <gtest/gtest.h>

#include <ios>
#include <string>
#include <string_view>

namespace kestravo {
namespace {

TEST(EsEspacio, LimitesDelConjunto) {
    // Both ends of each run (0x09 to 0x0D, 0x1C to 0x20, 0x2000 to 0x200A) and the members that
    // stand alone.
    for (const char32_t c : {0x09, 0x0D, 0x1C, 0x1F, 0x20, 0x85, 0xA0, 0x1680, 0x2000, 0x200A,
                             0x2028, 0x2029, 0x202F, 0x205F, 0x3000}) {
        EXPECT_TRUE(es_espacio(c)) << std::hex << static_cast<unsigned>(c);
    }
    // The neighbours just outside those runs, some invisible characters that are not blanks
    // (U+180E, U+200B, U+2060, U+FEFF), and 0x110000, one past the last code point.
    for (const char32_t c : {0x00, 0x08, 0x0E, 0x1B, 0x21, 0x84, 0x86, 0x9F, 0xA1, 0x180E, 0x1FFF,
                             0x200B, 0x2027, 0x202A, 0x202E, 0x2030, 0x205E, 0x2060, 0x2FFF, 0x3001,
                             0xFEFF, 0x110000}) {
        EXPECT_FALSE(es_espacio(c)) << std::hex << static_cast<unsigned>(c);
    }
}

struct CasoRecorte {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* nombre;
    std::string_view texto;
    std::string_view esperado;
};

class Recortar : public testing::TestWithParam<CasoRecorte> {};

TEST_P(Recortar, Texto) {
    const CasoRecorte& c = GetParam();
    EXPECT_EQ(recortar(c.texto), c.esperado);
}

// In "X\xC2\xA0\xA0" the last byte is a stray continuation, so trimming from the end stops there
// even though a whole no-break space precedes it. The overlong forms C0 A0 and F0 83 80 80 would
// decode to U+0020 and U+3000, yet they are kept.
INSTANTIATE_TEST_SUITE_P(
    Casos, Recortar,
    testing::Values(
        CasoRecorte{"Vacio", "", ""},
        CasoRecorte{"SoloBlancos", " \t\r\n", ""},
        CasoRecorte{"SoloEspaciosDuros", "\u00A0\u00A0", ""},
        CasoRecorte{"InteriorIntacto", " a  b ", "a  b"},
        CasoRecorte{"VisiblesEnLosExtremos", "!a \t b\x7F", "!a \t b\x7F"},
        CasoRecorte{"EspacioDuroFinal", "ACME S.A.C.\u00A0", "ACME S.A.C."},
        CasoRecorte{"IdeograficoYParrafo", "\u3000F001\u2029", "F001"},
        CasoRecorte{"SeparadoresDeInformacion", "\x1C\x1FX\x1F", "X"},
        CasoRecorte{"SiguienteLinea", "\u0085X\u0085", "X"},
        CasoRecorte{"EspacioEstrecho", "X\u202F\u205F\u1680", "X"},
        CasoRecorte{"AnchoCeroNoEsBlanco", "\u200BX\u200B", "\u200BX\u200B"},
        CasoRecorte{"MarcaDeOrdenNoEsBlanco", "\uFEFFX\uFEFF", "\uFEFFX\uFEFF"},
        CasoRecorte{"MultibyteAlFinalSeQueda", "\u00E9 ", "\u00E9"},
        // Broken UTF-8 around the text is kept; in particular the bytes of a no-break
        // space or of U+0085 taken alone are not white space.
        CasoRecorte{"ContinuacionSueltaDelante", "\xA0X", "\xA0X"},
        CasoRecorte{"ContinuacionSueltaDetras", "X\xA0", "X\xA0"},
        CasoRecorte{"ByteSuelto85", "\x85X\x85", "\x85X\x85"},
        CasoRecorte{"SecuenciaCortada", "X\xC2", "X\xC2"},
        CasoRecorte{"EspacioDuroConContinuacionDeSobra", "X\xC2\xA0\xA0", "X\xC2\xA0\xA0"},
        CasoRecorte{"IdeograficoConContinuacionDeSobra", "X\u3000\x80", "X\u3000\x80"},
        CasoRecorte{"EspacioSobrelargo", "\xC0\xA0X\xC0\xA0", "\xC0\xA0X\xC0\xA0"},
        CasoRecorte{"IdeograficoSobrelargo", "X\xF0\x83\x80\x80", "X\xF0\x83\x80\x80"},
        CasoRecorte{"InvalidoAntesDeBlanco", "X\xFF ", "X\xFF"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(ContarCaracteres, CuentaPuntosDeCodigo) {
    EXPECT_EQ(contar_caracteres(""), 0u);
    EXPECT_EQ(contar_caracteres("abc"), 3u);
    // Seven bytes but five characters: the first and last letters take two bytes each.
    EXPECT_EQ(contar_caracteres("\u00D1and\u00FA"), 5u);
    EXPECT_EQ(contar_caracteres("\u65E5\u672C"), 2u);
    EXPECT_EQ(contar_caracteres("\U0001F600"), 1u);
    // The literal is in two pieces because \xFFb would be read as a single, longer hex escape.
    EXPECT_EQ(contar_caracteres("a\xFF" "b"), 3u);  // an invalid byte is one character
}

}  // namespace
}  // namespace kestravo
