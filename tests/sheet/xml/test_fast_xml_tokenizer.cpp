// FastXmlTokenizer against XmlTokenizer (expat): the same events for every well-formed
// document whatever the pieces it arrives in, an XmlError for every malformed one.

#include "sheet/xml/fast_xml_tokenizer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/xml/xml_tokenizer.h"

namespace kestravo {
namespace {

// Bytes outside printable ASCII and the quote and backslash are escaped, so a failing
// row shows exactly what was read.
void append_escaped(std::string& out, std::string_view s) {
    // Bytes from 0x80 up match none of the escape cases and are copied as they are, so UTF-8 text
    // such as ñ or € stays legible in the expected strings and in failure output.
    for (const char ch : s) {
        // The comparisons need the unsigned value: where char is signed, a byte such as 0xC3 would
        // be negative, pass the c < 0x20 test and be escaped as a control character.
        const auto c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c == 0x7F) {
            // An escape takes four characters and the terminator, five of the eight bytes. 0x01 is
            // written as \x01 and 0x7F as \x7F, which is the form the expected strings of the rows
            // use.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += ch;
        }
    }
}

// Events as text: `<name a="v">`, `"text"`, `</name>`. Consecutive text calls are merged,
// since how character data is split between calls is not part of the contract.
class Recorder : public XmlHandler {
public:
    // Names are written raw and values escaped, so a quote inside a value cannot be taken for its
    // end: x='dijo "sí"' is recorded as x="dijo \"sí\"".
    void start_element(std::string_view name, std::span<const XmlAttribute> attributes) override {
        // Text gathered before this tag has to be written first, or it would show up after the tag
        // and change the recorded order of events.
        flush();
        events_ += '<';
        events_ += name;
        for (const XmlAttribute& a : attributes) {
            events_ += ' ';
            events_ += a.name;
            events_ += "=\"";
            append_escaped(events_, a.value);
            events_ += '"';
        }
        events_ += '>';
    }
    // An empty tag leaves no mark of its own. `<a/>` and `<a></a>` both give a start and an end,
    // and both are recorded as `<a></a>`.
    void end_element(std::string_view name) override {
        flush();
        events_ += "</";
        events_ += name;
        events_ += '>';
    }
    // Gathers the data without writing it; the next tag or the call to events() writes it. An
    // empty call would leave the record unchanged, so it has to be checked here to be noticed at
    // all.
    void text(std::string_view data) override {
        EXPECT_FALSE(data.empty()) << "empty text call";
        text_ += data;
    }
    // Text can still be waiting here when a document was refused in the middle of an element, so
    // it is written before the record is returned. A second call gives the same string, because
    // flush() empties the buffer.
    std::string events() {
        flush();
        return events_;
    }

private:
    // Writes the waiting text as one quoted run. Returning early on an empty buffer keeps
    // `<a></a>` from being recorded as `<a>""</a>`.
    void flush() {
        if (text_.empty()) return;
        events_ += '"';
        append_escaped(events_, text_);
        events_ += '"';
        text_.clear();
    }
    std::string events_;
    // Character data received since the last tag, still unescaped. Calls with "x", "&" and "y"
    // become the single event "x&y", wherever the tokenizer happened to split them.
    std::string text_;
};

// What a tokenizer made of a document: the events, or the error's description.
struct Outcome {
    // Filled in on failure too: it then holds the events that were delivered before the error.
    std::string events;
    // Empty when the document was accepted.
    std::optional<std::string> error;
};

// Feeds `xml` cut at `cuts` (increasing offsets); no cuts feeds it whole.
template <typename Tokenizer>
void feed_in_pieces(Tokenizer& tokenizer, std::string_view xml, const std::vector<std::size_t>& cuts) {
    // Start of the piece to feed next. With cuts {1, 3} and five bytes the pieces are [0, 1), [1,
    // 3) and [3, 5).
    std::size_t from = 0;
    for (const std::size_t cut : cuts) {
        // The length is an unsigned subtraction, so a cut below the previous one would wrap to a
        // huge size. Two equal cuts would merely feed an empty piece.
        tokenizer.feed(xml.data() + from, cut - from, false);
        from = cut;
    }
    // Whatever the cuts, exactly one call carries the final flag, and it comes last. An empty
    // document gets just this call, with size 0, and that is how the row "Vacio" reaches its
    // error.
    tokenizer.feed(xml.data() + from, xml.size() - from, true);
}

// Runs one tokenizer over one document and turns an XmlError into a value that can be compared.
// Any other exception passes through and fails the test that called.
template <typename Tokenizer>
Outcome tokenize(std::string_view xml, const std::vector<std::size_t>& cuts = {}) {
    // Declared outside the try block, so that the events received before an error are still there
    // to be read, and so that it outlives the tokenizer that reports to it.
    Recorder recorder;
    Outcome outcome;
    try {
        Tokenizer tokenizer(recorder);
        feed_in_pieces(tokenizer, xml, cuts);
    } catch (const XmlError& e) {
        outcome.error = e.what();
    }
    // Read after the tokenizer is gone, on both paths, so a refused document keeps its partial
    // events.
    outcome.events = recorder.events();
    return outcome;
}

// Gives size - 1 cuts: "abc" yields {1, 2}, and feed_in_pieces sends the third byte as the final
// piece. A document of zero or one byte yields no cuts and is fed whole.
std::vector<std::size_t> every_byte(std::string_view xml) {
    std::vector<std::size_t> cuts;
    for (std::size_t i = 1; i < xml.size(); ++i) cuts.push_back(i);
    return cuts;
}

// Makes control characters and line ends visible in the trace of a failing test, where a raw CR or
// NUL would garble the output or be lost.
std::string shown(std::string_view xml) {
    std::string out;
    append_escaped(out, xml);
    return out;
}

// ---------------------------------------------------------------------------------------
// Well-formed documents: the written-out events, from both tokenizers, whole, one byte at
// a time, and (the fast one) cut in two at every offset.

struct WellFormed {
    // Becomes the last part of the test's name, so it has to be unique within its suite and made
    // of letters, digits or underscores, as GoogleTest requires.
    const char* name;
    // A view into a string literal, which lives as long as the program, so the rows can be copied
    // freely. The same holds for the views in the other row types.
    std::string_view xml;
    // The expected record in the format of Recorder, escapes included.
    std::string_view events;
};

class FastXmlWellFormed : public testing::TestWithParam<WellFormed> {};

// Each row is checked against a written-out expectation and not just one tokenizer against the
// other, so a mistake that both shared would still be found.
TEST_P(FastXmlWellFormed, SameEventsAsExpatInAnyPieces) {
    const WellFormed& c = GetParam();
    SCOPED_TRACE(shown(c.xml));
    const Outcome expat = tokenize<XmlTokenizer>(c.xml);
    // Stops the row here if expat refuses it: the row itself would then be wrong, and the results
    // of the fast tokenizer would have nothing to be measured by.
    ASSERT_EQ(expat.error, std::nullopt);
    EXPECT_EQ(expat.events, c.events);
    const Outcome whole = tokenize<FastXmlTokenizer>(c.xml);
    EXPECT_EQ(whole.error, std::nullopt);
    EXPECT_EQ(whole.events, c.events);
    // With one byte per piece, each token, reference and UTF-8 sequence longer than a byte has to
    // be carried over from one call to the next.
    const Outcome bytes = tokenize<FastXmlTokenizer>(c.xml, every_byte(c.xml));
    EXPECT_EQ(bytes.error, std::nullopt);
    EXPECT_EQ(bytes.events, c.events);
    EXPECT_EQ(tokenize<XmlTokenizer>(c.xml, every_byte(c.xml)).events, c.events);
    // A single cut leaves long pieces on both sides, which pieces of one byte never do, so the
    // state carried over meets a scan with many bytes ahead of it. Starting at 1 and stopping
    // before the size keeps both pieces non-empty. {cut} is a list of one offset, not a vector of
    // that length.
    for (std::size_t cut = 1; cut < c.xml.size(); ++cut) {
        const Outcome two = tokenize<FastXmlTokenizer>(c.xml, {cut});
        EXPECT_EQ(two.error, std::nullopt) << "cut at " << cut;
        EXPECT_EQ(two.events, c.events) << "cut at " << cut;
    }
}

// The raw strings around SUM(A1:A2) use the delimiter ~ because the expected text holds a
// parenthesis followed by a quote, which would end a plain raw string. The rows also fix that
// blanks outside the root give no text while a blank inside it does, and that '>' within a quoted
// value does not end the tag.
INSTANTIATE_TEST_SUITE_P(
    Estructura, FastXmlWellFormed,
    testing::Values(
        WellFormed{"FilaDeHoja",
                   "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
                   "<worksheet xmlns=\"http://m\" xmlns:r=\"http://r\"><sheetData>"
                   "<row r=\"2\" spans=\"1:3\"><c r=\"A2\" s=\"1\" t=\"s\"><v>123</v></c>"
                   "<c r=\"B2\"><f>SUM(A1:A2)</f><v>4.5</v></c></row></sheetData></worksheet>",
                   R"(<worksheet xmlns="http://m" r="http://r"><sheetData><row r="2" spans="1:3">)"
                   R"~(<c r="A2" s="1" t="s"><v>"123"</v></c><c r="B2"><f>"SUM(A1:A2)"</f>)~"
                   R"(<v>"4.5"</v></c></row></sheetData></worksheet>)"},
        WellFormed{"EtiquetasVacias", "<a><c/><d /><e\n/></a>", "<a><c></c><d></d><e></e></a>"},
        WellFormed{"RaizVacia", "<a/>", "<a></a>"},
        WellFormed{"BlancosEnLaEtiqueta", "<c  r = \"A1\"\n\tt='s'\r\n/>", R"(<c r="A1" t="s"></c>)"},
        WellFormed{"BlancosAntesDelCierre", "<a></a \r\n\t>", "<a></a>"},
        WellFormed{"ValorVacio", "<a b=\"\" c=''/>", R"(<a b="" c=""></a>)"},
        WellFormed{"ComillasDentroDeComillas", R"(<a x='dijo "sí"' y="it's"/>)",
                   R"(<a x="dijo \"sí\"" y="it's"></a>)"},
        WellFormed{"MayorQueEnValor", "<a b=\"x>y]]>z\"/>", R"(<a b="x>y]]>z"></a>)"},
        WellFormed{"AnidadoMismoNombre", "<a><a><a/></a></a>", "<a><a><a></a></a></a>"},
        WellFormed{"TextoEntreElementos", "<a>x<b>y</b>z</a>", R"(<a>"x"<b>"y"</b>"z"</a>)"},
        WellFormed{"BlancosFueraDeLaRaiz", "\n \t<a> </a>\r\n  ", R"(<a>" "</a>)"}),
    [](const auto& row) { return std::string(row.param.name); });

// A name loses everything up to its first colon and no more: a:b:c becomes b:c, :a becomes a, and
// a: becomes an empty name. x:b and y:b in one tag both come out as b and are not duplicates. The
// literals with \xB7 and \x81 are split before or after the letter b because b is a hex digit and
// would be read as part of the escape.
INSTANTIATE_TEST_SUITE_P(
    Nombres, FastXmlWellFormed,
    testing::Values(
        WellFormed{"PrefijosQuitados", R"(<x:a xmlns:x="u" x:b="1" y:b="2"><x:c/></x:a>)",
                   R"(<a x="u" b="1" b="2"><c></c></a>)"},
        WellFormed{"XmlnsSinPrefijo", R"(<a xmlns="u"/>)", R"(<a xmlns="u"></a>)"},
        WellFormed{"VariosDosPuntos", R"(<a:b:c d:e:f="1"></a:b:c>)", R"(<b:c e:f="1"></b:c>)"},
        WellFormed{"DosPuntosAlPrincipio", R"(<:a :b="1"/>)", R"(<a b="1"></a>)"},
        WellFormed{"DosPuntosAlFinal", R"(<a: b:="1"></a:>)", R"(< ="1"></>)"},
        WellFormed{"CaracteresDeNombre", "<_a-b.c9 _:x-1.2=\"v\"/>", R"(<_a-b.c9 x-1.2="v"></_a-b.c9>)"},
        WellFormed{"NombresNoAscii", "<données é=\"1\"><日本/></données>",
                   R"(<données é="1"><日本></日本></données>)"},
        WellFormed{"PuntoMedioYAcentoCombinado", "<a\xC2\xB7" "b\xCC\x81/>",
                   "<a\xC2\xB7" "b\xCC\x81></a\xC2\xB7" "b\xCC\x81>"}),
    [](const auto& row) { return std::string(row.param.name); });

// Line ends written raw and line ends written as references differ. In text a raw CR LF or a lone
// CR becomes one LF, while &#13; stays a CR. In a value a raw tab or line end becomes a space, so
// 5 CR CR LF gives 5 and two spaces, while &#9; stays a tab. The boundary row takes the characters
// on either side of the surrogate range, U+D7FF and U+E000, and the last one, U+10FFFF.
INSTANTIATE_TEST_SUITE_P(
    Decodificacion, FastXmlWellFormed,
    testing::Values(
        WellFormed{"EntidadesEnTexto", "<a>&lt;&gt;&amp;&quot;&apos;</a>", R"(<a>"<>&\"'"</a>)"},
        WellFormed{"EntidadesEnValor", R"(<a v="&lt;b&gt; &amp; &quot;&apos;"/>)",
                   R"(<a v="<b> & \"'"></a>)"},
        WellFormed{"ReferenciasDeCaracter", "<a>&#65;&#x42;&#x00043;&#xe9;&#233;&#x20AC;&#128512;</a>",
                   "<a>\"ABC\xC3\xA9\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"</a>"},
        WellFormed{"ReferenciasEnLosLimites", "<a>&#x9;&#xD7FF;&#xE000;&#xFFFD;&#x10000;&#x10FFFF;</a>",
                   "<a>\"\\t\xED\x9F\xBF\xEE\x80\x80\xEF\xBF\xBD\xF0\x90\x80\x80\xF4\x8F\xBF\xBF\"</a>"},
        WellFormed{"ReferenciasAFinesDeLineaEnTexto", "<a>&#13;&#10;&#xD;</a>", R"(<a>"\r\n\r"</a>)"},
        WellFormed{"ReferenciasABlancosEnValor", R"(<a v="&#9;&#10;&#13;&#x20;"/>)",
                   R"(<a v="\t\n\r "></a>)"},
        WellFormed{"FinesDeLineaEnTexto", "<a>1\r\n2\r3\n4\r\n\r\n\r</a>", R"(<a>"1\n2\n3\n4\n\n\n"</a>)"},
        WellFormed{"FinesDeLineaYTabEnValor", "<a v=\"1\r\n2\r3\n4\t5\r\r\n\"/>",
                   R"(<a v="1 2 3 4 5  "></a>)"},
        WellFormed{"EntidadJuntoAFinDeLinea", "<a v=\"&amp;\r\n\">&amp;\r\n&lt;</a>",
                   R"(<a v="& ">"&\n<"</a>)"},
        WellFormed{"CorchetesYMayorSueltos", "<a>a > b ]] c ]> d ]</a>", R"(<a>"a > b ]] c ]> d ]"</a>)"},
        WellFormed{"CorchetesAlFinalDelTexto", "<a>]]</a>", R"(<a>"]]"</a>)"},
        WellFormed{"Utf8DeVariosBytes", "<a t=\"ñandú €\">日本語 😀</a>",
                   R"(<a t="ñandú €">"日本語 😀"</a>)"},
        WellFormed{"CaracteresPermitidosRaros", "<a v=\"\x7F\xC2\x80\">\xC2\x9F\xEF\xB7\x90\xEF\xBF\xBD</a>",
                   "<a v=\"\\x7F\xC2\x80\">\"\xC2\x9F\xEF\xB7\x90\xEF\xBF\xBD\"</a>"}),
    [](const auto& row) { return std::string(row.param.name); });

// Comments and instructions give no event, so the text around them is recorded as one run: t, u
// and v become "tuv". Inside CDATA nothing is decoded, yet line ends are still turned into LF. The
// first row writes ]]> as two sections, one that ends in ]] and one that holds >. xml-stylesheet
// is an ordinary target although it begins with xml.
INSTANTIATE_TEST_SUITE_P(
    Construcciones, FastXmlWellFormed,
    testing::Values(
        WellFormed{"Cdata", "<a><![CDATA[<b>&amp;]]]]><![CDATA[>]]></a>", R"(<a>"<b>&amp;]]>"</a>)"},
        WellFormed{"CdataVacia", "<a><![CDATA[]]></a>", "<a></a>"},
        WellFormed{"CdataConCorchetesYFinesDeLinea", "<a><![CDATA[]]]\r\n]\r]]x]]></a>",
                   R"(<a>"]]]\n]\n]]x"</a>)"},
        WellFormed{"CdataConUtf8", "<a><![CDATA[ñ€😀]]></a>", R"(<a>"ñ€😀"</a>)"},
        WellFormed{"ComentariosEInstrucciones",
                   "<?xml version=\"1.0\"?><!-- c --><?pi data?><a><!-- x -->t<?p?>u<?q\r\n?>v</a>"
                   "<!--fin--><?r ?>\n",
                   R"(<a>"tuv"</a>)"},
        WellFormed{"ComentariosConGuiones", "<a><!-- a-b - c -x--><!----></a>", "<a></a>"},
        WellFormed{"InstruccionConSignosDeInterrogacion", "<a><?p a?b ?? c?></a>", "<a></a>"},
        WellFormed{"InstruccionXmlStylesheet", "<?xml-stylesheet href=\"a\"?><a/>", "<a></a>"},
        WellFormed{"InstruccionConUtf8", "<a><?p ñ€?><!-- 😀 --></a>", "<a></a>"}),
    [](const auto& row) { return std::string(row.param.name); });

// A byte order mark at the very start is consumed without counting as text before the root. The
// declaration gives no event, takes either kind of quote and blanks around '=', and its encoding
// name is matched without regard to case.
INSTANTIATE_TEST_SUITE_P(
    Declaracion, FastXmlWellFormed,
    testing::Values(
        WellFormed{"MarcaDeOrdenDeBytes", "\xEF\xBB\xBF<?xml version='1.0'?><a/>", "<a></a>"},
        WellFormed{"MarcaSinDeclaracion", "\xEF\xBB\xBF<a/>", "<a></a>"},
        WellFormed{"SinCodificacion", "<?xml version=\"1.0\" standalone='no' ?><a/>", "<a></a>"},
        WellFormed{"CodificacionEnMinusculas", "<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>", "<a></a>"},
        WellFormed{"BlancosEnLaDeclaracion", "<?xml\tversion = '1.1'\r\nencoding= \"UTF-8\"\n?>\n<a/>",
                   "<a></a>"}),
    [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------------
// Malformed documents: expat refuses them too, and the fast tokenizer says where and why,
// the same whatever the pieces.

struct Malformed {
    const char* name;
    std::string_view xml;
    // The whole message of the fast tokenizer, with its position. expat's wording is not compared.
    std::string_view error;
};

class FastXmlMalformed : public testing::TestWithParam<Malformed> {};

// From expat it is enough that the document is refused. From the fast tokenizer the exact message
// is required, both whole and byte by byte, so line and column have to be counted across pieces
// and not within the current one.
TEST_P(FastXmlMalformed, RefusedLikeExpat) {
    const Malformed& c = GetParam();
    SCOPED_TRACE(shown(c.xml));
    EXPECT_NE(tokenize<XmlTokenizer>(c.xml).error, std::nullopt);
    // An optional compared with a string view is unequal when it is empty, so a document accepted
    // by mistake fails here without the missing error being read.
    EXPECT_EQ(tokenize<FastXmlTokenizer>(c.xml).error, c.error);
    EXPECT_EQ(tokenize<FastXmlTokenizer>(c.xml, every_byte(c.xml)).error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Estructura, FastXmlMalformed,
    testing::Values(
        Malformed{"Vacio", "", "XML mal formado en la línea 1, columna 1 (no hay ningún elemento)"},
        Malformed{"SoloBlancosYComentario", " \n<!-- x -->",
                  "XML mal formado en la línea 2, columna 11 (no hay ningún elemento)"},
        Malformed{"EtiquetasCruzadas", "<a><b></a></b>",
                  "XML mal formado en la línea 1, columna 7 (la etiqueta de cierre '</a>' no "
                  "corresponde a '<b>')"},
        Malformed{"SinCerrar", "<a><b></b>\n",
                  "XML mal formado en la línea 2, columna 1 (el elemento '<a>' no se cerró)"},
        Malformed{"CierreSinApertura", "</a>",
                  "XML mal formado en la línea 1, columna 1 (etiqueta de cierre sin elemento abierto)"},
        Malformed{"TextoAntesDeLaRaiz", "x<a/>",
                  "XML mal formado en la línea 1, columna 1 (texto antes del elemento raíz)"},
        Malformed{"TextoTrasLaRaiz", "<a/>\r\nx",
                  "XML mal formado en la línea 2, columna 1 (texto después del elemento raíz)"},
        Malformed{"ReferenciaTrasLaRaiz", "<a/>&amp;",
                  "XML mal formado en la línea 1, columna 5 (texto después del elemento raíz)"},
        Malformed{"SegundaRaiz", "<a/><b/>",
                  "XML mal formado en la línea 1, columna 5 (un segundo elemento raíz)"},
        Malformed{"CdataFueraDeLaRaiz", "<![CDATA[x]]><a/>",
                  "XML mal formado en la línea 1, columna 1 ('<!' que no abre un comentario)"},
        Malformed{"MarcaDeOrdenTrasBlanco", " \xEF\xBB\xBF<a/>",
                  "XML mal formado en la línea 1, columna 2 (texto antes del elemento raíz)"},
        Malformed{"Doctype", "<!DOCTYPE a><a/>",
                  "contiene una declaración de tipo de documento (DTD), que un libro de Excel no tiene"},
        Malformed{"DoctypeConSubconjunto", "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>",
                  "contiene una declaración de tipo de documento (DTD), que un libro de Excel no tiene"},
        Malformed{"DoctypeDentroDeLaRaiz", "<a><!DOCTYPE a></a>",
                  "contiene una declaración de tipo de documento (DTD), que un libro de Excel no tiene"},
        Malformed{"BangDesconocido", "<a><!ELEMENT a></a>",
                  "XML mal formado en la línea 1, columna 4 ('<!' que no abre un comentario ni una "
                  "sección CDATA)"}),
    [](const auto& row) { return std::string(row.param.name); });

// A tag that never ends and a duplicate attribute are reported where the tag begins, the other
// faults at the character that breaks the rule: in `<a b=1/>` the missing quote is noticed at the
// 1, column 6. Duplicates are judged by the full name, prefix included, so x:b twice is refused
// here while x:b beside y:b is accepted among the well-formed rows.
INSTANTIATE_TEST_SUITE_P(
    Etiquetas, FastXmlMalformed,
    testing::Values(
        Malformed{"NombreQueEmpiezaConDigito", "<1a/>", "XML mal formado en la línea 1, columna 2 (nombre no válido)"},
        Malformed{"BlancoTrasMenor", "< a/>", "XML mal formado en la línea 1, columna 2 (nombre no válido)"},
        Malformed{"BlancoTrasBarraDeCierre", "<a></ a>", "XML mal formado en la línea 1, columna 6 (nombre no válido)"},
        Malformed{"NombreConSignoNoAscii", "<a×/>", "XML mal formado en la línea 1, columna 3 (nombre no válido)"},
        Malformed{"NombreFueraDelPlanoBasico", "<😀/>", "XML mal formado en la línea 1, columna 2 (nombre no válido)"},
        Malformed{"AtributoDuplicado", "<a b=\"1\" c=\"\" b=\"2\"/>",
                  "XML mal formado en la línea 1, columna 1 (atributo duplicado 'b')"},
        Malformed{"AtributoDuplicadoConPrefijo", "<a x:b=\"1\" x:b=\"1\"/>",
                  "XML mal formado en la línea 1, columna 1 (atributo duplicado 'x:b')"},
        Malformed{"AtributoSinComillas", "<a b=1/>",
                  "XML mal formado en la línea 1, columna 6 (falta la comilla del valor del atributo)"},
        Malformed{"AtributoSinValor", "<a b/>",
                  "XML mal formado en la línea 1, columna 5 (falta '=' tras el nombre del atributo)"},
        Malformed{"AtributosSinEspacio", "<a b=\"1\"c=\"2\"/>",
                  "XML mal formado en la línea 1, columna 9 (falta un espacio antes del atributo)"},
        Malformed{"ComillaSinCerrar", "<a b=\"1/>", "XML mal formado en la línea 1, columna 1 (etiqueta sin terminar)"},
        Malformed{"MenorEnValor", "<a b=\"<\"/>",
                  "XML mal formado en la línea 1, columna 7 ('<' dentro del valor de un atributo)"},
        Malformed{"BarraSinMayor", "<a/ >", "XML mal formado en la línea 1, columna 3 ('/' sin '>' en una etiqueta)"},
        Malformed{"CierreConAtributo", "<a></a b=\"1\">",
                  "XML mal formado en la línea 1, columna 8 (etiqueta de cierre mal formada)"},
        Malformed{"EtiquetaSinTerminar", "<a><b", "XML mal formado en la línea 1, columna 4 (etiqueta sin terminar)"},
        Malformed{"MenorSoloAlFinal", "<a><", "XML mal formado en la línea 1, columna 4 (etiqueta sin terminar)"}),
    [](const auto& row) { return std::string(row.param.name); });

// Most of these point at the '&', but a missing ';' is reported at the character found in its
// place: in `<a>&amp</a>` that is the second '<', column 8. A number above 0x10FFFF has its own
// message, apart from characters that exist but are not permitted. The long decimal does not fit
// in 64 bits and must still give that message, so its value may not wrap round to a valid
// character.
INSTANTIATE_TEST_SUITE_P(
    Referencias, FastXmlMalformed,
    testing::Values(
        Malformed{"EntidadDesconocida", "<a>&nbsp;</a>",
                  "XML mal formado en la línea 1, columna 4 (referencia a la entidad desconocida '&nbsp;')"},
        Malformed{"EntidadDesconocidaEnValor", "<a b=\"&e;\"/>",
                  "XML mal formado en la línea 1, columna 7 (referencia a la entidad desconocida '&e;')"},
        Malformed{"AmpersandSuelto", "<a>a & b</a>", "XML mal formado en la línea 1, columna 6 ('&' que no inicia una referencia)"},
        Malformed{"SinPuntoYComa", "<a>&amp</a>", "XML mal formado en la línea 1, columna 8 (referencia sin ';')"},
        Malformed{"SinTerminarAlFinal", "<a>&am", "XML mal formado en la línea 1, columna 4 (referencia sin terminar)"},
        Malformed{"CaracterCero", "<a>&#0;</a>",
                  "XML mal formado en la línea 1, columna 4 (referencia a un carácter no permitido en XML)"},
        Malformed{"CaracterDeControl", "<a b=\"&#x1;\"/>",
                  "XML mal formado en la línea 1, columna 7 (referencia a un carácter no permitido en XML)"},
        Malformed{"Surrogado", "<a>&#xD800;</a>",
                  "XML mal formado en la línea 1, columna 4 (referencia a un carácter no permitido en XML)"},
        Malformed{"Fffe", "<a>&#xFFFE;</a>",
                  "XML mal formado en la línea 1, columna 4 (referencia a un carácter no permitido en XML)"},
        Malformed{"MasAllaDe10FFFF", "<a>&#x110000;</a>",
                  "XML mal formado en la línea 1, columna 4 (referencia a un carácter que no existe)"},
        Malformed{"DecimalEnorme", "<a>&#99999999999999999999999;</a>",
                  "XML mal formado en la línea 1, columna 4 (referencia a un carácter que no existe)"},
        Malformed{"XMayuscula", "<a>&#X41;</a>",
                  "XML mal formado en la línea 1, columna 4 (referencia de carácter mal formada)"},
        Malformed{"SinCifras", "<a>&#;</a>",
                  "XML mal formado en la línea 1, columna 4 (referencia de carácter mal formada)"},
        Malformed{"HexSinCifras", "<a>&#x;</a>",
                  "XML mal formado en la línea 1, columna 4 (referencia de carácter mal formada)"},
        Malformed{"HexEnDecimal", "<a>&#1a;</a>",
                  "XML mal formado en la línea 1, columna 4 (referencia de carácter mal formada)"}),
    [](const auto& row) { return std::string(row.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Caracteres, FastXmlMalformed,
    testing::Values(
        Malformed{"Utf8Truncado", "<a>\xC3(</a>", "XML mal formado en la línea 1, columna 4 (UTF-8 no válido)"},
        Malformed{"Sobrelargo", "<a>\xC0\xAF</a>", "XML mal formado en la línea 1, columna 4 (UTF-8 no válido)"},
        Malformed{"SobrelargoDeTresBytes", "<a>\xE0\x80\xAF</a>",
                  "XML mal formado en la línea 1, columna 4 (UTF-8 no válido)"},
        Malformed{"SurrogadoCodificado", "<a>\xED\xA0\x80</a>",
                  "XML mal formado en la línea 1, columna 4 (UTF-8 no válido)"},
        Malformed{"MasAllaDe10FFFFCodificado", "<a>\xF4\x90\x80\x80</a>",
                  "XML mal formado en la línea 1, columna 4 (UTF-8 no válido)"},
        Malformed{"FffeCodificado", "<a b=\"\xEF\xBF\xBE\"/>",
                  "XML mal formado en la línea 1, columna 7 (UTF-8 no válido)"},
        Malformed{"ContinuacionSuelta", "<a><!-- \x80 --></a>",
                  "XML mal formado en la línea 1, columna 9 (UTF-8 no válido)"},
        Malformed{"ByteF8", "<a><![CDATA[\xF8]]></a>",
                  "XML mal formado en la línea 1, columna 13 (UTF-8 no válido)"},
        Malformed{"CortadoAlFinal", "<a>\xE2\x82",
                  "XML mal formado en la línea 1, columna 4 (carácter UTF-8 incompleto al final del documento)"},
        Malformed{"ControlEnTexto", "<a>\x01</a>",
                  "XML mal formado en la línea 1, columna 4 (carácter no permitido en XML)"},
        Malformed{"NulEnValor", std::string_view("<a b=\"\0\"/>", 10),
                  "XML mal formado en la línea 1, columna 7 (carácter no permitido en XML)"},
        Malformed{"ControlEnComentario", "<a><!-- \x1F --></a>",
                  "XML mal formado en la línea 1, columna 9 (carácter no permitido en XML)"},
        Malformed{"ControlEnInstruccion", "<a><?p \x0B?></a>",
                  "XML mal formado en la línea 1, columna 8 (carácter no permitido en XML)"},
        Malformed{"ControlEnCdata", "<a><![CDATA[\x0C]]></a>",
                  "XML mal formado en la línea 1, columna 13 (carácter no permitido en XML)"},
        Malformed{"ControlFueraDeLaRaiz", "<a/>\x02",
                  "XML mal formado en la línea 1, columna 5 (texto después del elemento raíz)"},
        Malformed{"FinDeCdataEnTexto", "<a>x]]]></a>", "XML mal formado en la línea 1, columna 6 (']]>' en el texto)"},
        Malformed{"PosicionTrasFinesDeLinea", "<a>\r\n\r\rñ\n\xC3</a>",
                  "XML mal formado en la línea 5, columna 1 (UTF-8 no válido)"}),
    [](const auto& row) { return std::string(row.param.name); });

// An unfinished comment or instruction is reported at the trailing '-' or '?' that might have
// begun its end, columns 12 and 10 here, but an unfinished CDATA section one past the last byte,
// column 16. In the declaration the position is that of the part that does not fit: `encoding`
// after `standalone` is refused at column 38, where it begins, and a bad encoding name at its
// first character, column 31.
INSTANTIATE_TEST_SUITE_P(
    ComentariosEInstrucciones, FastXmlMalformed,
    testing::Values(
        Malformed{"DobleGuion", "<a><!-- a -- b --></a>",
                  "XML mal formado en la línea 1, columna 11 ('--' dentro de un comentario)"},
        Malformed{"TresGuionesAlCerrar", "<a><!-- a ---></a>",
                  "XML mal formado en la línea 1, columna 11 ('--' dentro de un comentario)"},
        Malformed{"ComentarioSinTerminar", "<a/><!-- x -",
                  "XML mal formado en la línea 1, columna 12 (comentario sin terminar)"},
        Malformed{"CdataSinTerminar", "<a><![CDATA[x]]",
                  "XML mal formado en la línea 1, columna 16 (sección CDATA sin terminar)"},
        Malformed{"InstruccionSinTerminar", "<a><?pi x?",
                  "XML mal formado en la línea 1, columna 10 (instrucción de procesamiento sin terminar)"},
        Malformed{"InstruccionSinBlanco", "<a><?pi-x?y?></a>",
                  "XML mal formado en la línea 1, columna 10 (instrucción de procesamiento mal formada)"},
        Malformed{"InstruccionSinNombre", "<a><? p?></a>", "XML mal formado en la línea 1, columna 6 (nombre no válido)"},
        Malformed{"InstruccionLlamadaXmlMayusculas", "<?XML version=\"1.0\"?><a/>",
                  "XML mal formado en la línea 1, columna 1 (nombre de instrucción reservado)"},
        Malformed{"DeclaracionTrasBlanco", " <?xml version=\"1.0\"?><a/>",
                  "XML mal formado en la línea 1, columna 2 (declaración XML fuera del comienzo del documento)"},
        Malformed{"DeclaracionDentroDeLaRaiz", "<a><?xml version=\"1.0\"?></a>",
                  "XML mal formado en la línea 1, columna 4 (declaración XML fuera del comienzo del documento)"},
        Malformed{"DeclaracionSinVersion", "<?xml encoding=\"UTF-8\"?><a/>",
                  "XML mal formado en la línea 1, columna 1 (declaración XML mal formada)"},
        Malformed{"DeclaracionVacia", "<?xml?><a/>",
                  "XML mal formado en la línea 1, columna 1 (declaración XML mal formada)"},
        Malformed{"StandaloneNoValido", "<?xml version=\"1.0\" standalone=\"maybe\"?><a/>",
                  "XML mal formado en la línea 1, columna 21 (declaración XML mal formada)"},
        Malformed{"DeclaracionDesordenada", "<?xml version=\"1.0\" standalone=\"yes\" encoding=\"UTF-8\"?><a/>",
                  "XML mal formado en la línea 1, columna 38 (declaración XML mal formada)"},
        Malformed{"VersionSinEspacio", "<?xml version=\"1.0\"encoding=\"UTF-8\"?><a/>",
                  "XML mal formado en la línea 1, columna 20 (declaración XML mal formada)"},
        Malformed{"CodificacionQueEmpiezaConCifra", "<?xml version=\"1.0\" encoding=\"8859\"?><a/>",
                  "XML mal formado en la línea 1, columna 31 (declaración XML mal formada)"}),
    [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------------
// Parts not in UTF-8: refused before any event, so the caller can hand them to expat.

struct OtherEncoding {
    const char* name;
    std::string_view xml;
    // The full message, which for these documents carries no line or column.
    std::string_view error;
};

class FastXmlOtherEncoding : public testing::TestWithParam<OtherEncoding> {};

// Does not go through tokenize(), since the type of the exception matters here and an Outcome
// keeps only its text. An exception of another type is not caught and fails the test.
TEST_P(FastXmlOtherEncoding, RefusedBeforeAnyEvent) {
    const OtherEncoding& c = GetParam();
    // Pieces of one byte make sure that the encoding is recognised even when the mark, the first
    // character or the declaration is spread over several calls.
    for (const auto& cuts : {std::vector<std::size_t>{}, every_byte(c.xml)}) {
        Recorder recorder;
        FastXmlTokenizer tokenizer(recorder);
        try {
            feed_in_pieces(tokenizer, c.xml, cuts);
            // Reached only if the whole document was fed without an exception.
            ADD_FAILURE() << "no error";
        } catch (const XmlEncodingError& e) {
            EXPECT_EQ(std::string_view(e.what()), c.error);
        }
        // With no event delivered, the caller can start again with another tokenizer and the same
        // handler target without having anything to undo.
        EXPECT_EQ(recorder.events(), "");
    }
}

// Shared by the UTF-16 rows with and without a byte order mark, in either byte order, which are
// all refused with the same words.
constexpr std::string_view kUtf16Refusal =
    "está en UTF-16 u otra codificación de dos bytes; las partes de un libro de Excel están en UTF-8";

// The UTF-16 rows pass explicit lengths because half their bytes are NUL: four characters make 8
// bytes, and the mark makes 10. In the Latin-1 row the byte 0xE9 is not valid UTF-8 either, yet
// the error expected is the one about the declaration, which comes first.
INSTANTIATE_TEST_SUITE_P(
    Codificaciones, FastXmlOtherEncoding,
    testing::Values(
        OtherEncoding{"Utf16LittleEndianConMarca", std::string_view("\xFF\xFE<\0a\0/\0>\0", 10), kUtf16Refusal},
        OtherEncoding{"Utf16BigEndianConMarca", std::string_view("\xFE\xFF\0<\0a\0/\0>", 10), kUtf16Refusal},
        OtherEncoding{"Utf16SinMarca", std::string_view("<\0a\0/\0>\0", 8), kUtf16Refusal},
        OtherEncoding{"DeclaraUtf16", "<?xml version=\"1.0\" encoding=\"UTF-16\"?><a/>",
                      "declara la codificación 'UTF-16'; las partes de un libro de Excel están en UTF-8"},
        OtherEncoding{"DeclaraLatin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>",
                      "declara la codificación 'ISO-8859-1'; las partes de un libro de Excel están en "
                      "UTF-8"}),
    [](const auto& row) { return std::string(row.param.name); });

// What expat reads of the parts refused above, so falling back to it is worth doing.
TEST(FastXmlOtherEncodingExpat, ReadsLatin1AndUtf16) {
    // The single Latin-1 byte 0xE9 comes back as the two UTF-8 bytes C3 A9, so a handler receives
    // UTF-8 whatever the encoding of the part.
    EXPECT_EQ(tokenize<XmlTokenizer>("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9</a>").events,
              "<a>\"\xC3\xA9\"</a>");
    EXPECT_EQ(tokenize<XmlTokenizer>(std::string_view("\xFF\xFE<\0a\0/\0>\0", 10)).events, "<a></a>");
}

// ---------------------------------------------------------------------------------------
// A handler's own exception leaves the tokenizer as it is, unwrapped.

struct HandlerFailure {};

// Throws from the one kind of event named by on_ and records the others as its base does, so a row
// can choose the point in the tokenizer from which the exception starts.
class FailingHandler : public Recorder {
public:
    // Keeps a view, so the string has to outlive the handler. The rows pass literals.
    explicit FailingHandler(std::string_view on) : on_(on) {}
    void start_element(std::string_view name, std::span<const XmlAttribute> attributes) override {
        // Thrown before the base is called, so the event that fails is not recorded.
        if (on_ == "start") throw HandlerFailure{};
        Recorder::start_element(name, attributes);
    }
    void end_element(std::string_view name) override {
        if (on_ == "end") throw HandlerFailure{};
        Recorder::end_element(name);
    }
    void text(std::string_view data) override {
        if (on_ == "text") throw HandlerFailure{};
        Recorder::text(data);
    }

private:
    std::string_view on_;
};

struct Throwing {
    const char* name;
    // One of "start", "end" or "text". With any other word the handler would never throw, and the
    // row would fail.
    std::string_view on;
    std::string_view xml;
};

class FastXmlHandlerThrows : public testing::TestWithParam<Throwing> {};

// HandlerFailure has no base class, so code that caught XmlError or std::exception would not hold
// it back. Were it wrapped in an XmlError, EXPECT_THROW would report the wrong type.
TEST_P(FastXmlHandlerThrows, ExceptionPassesUnchanged) {
    const Throwing& c = GetParam();
    for (const auto& cuts : {std::vector<std::size_t>{}, every_byte(c.xml)}) {
        FailingHandler handler(c.on);
        FastXmlTokenizer tokenizer(handler);
        EXPECT_THROW(feed_in_pieces(tokenizer, c.xml, cuts), HandlerFailure);
    }
}

// The rows reach the handler by different routes: an opening tag, text with a reference to decode,
// a CDATA section, and the end event of an empty tag, which comes from the same tag as its start.
INSTANTIATE_TEST_SUITE_P(
    Eventos, FastXmlHandlerThrows,
    testing::Values(Throwing{"EnInicio", "start", "<a><b/></a>"},
                    Throwing{"EnTextoDecodificado", "text", "<a>x&amp;y</a>"},
                    Throwing{"EnCdata", "text", "<a><![CDATA[x]]></a>"},
                    Throwing{"EnFinDeElementoVacio", "end", "<a/>"}),
    [](const auto& row) { return std::string(row.param.name); });

// ---------------------------------------------------------------------------------------
// Longer documents in pieces of many sizes: tokens, references, CR LF pairs and UTF-8
// sequences all end up cut somewhere.

std::string long_document() {
    // Each row repeats the constructions that are awkward to cut. The row number grows from one
    // digit to three, so the length of a row changes and pieces of a fixed size do not keep
    // falling on the same places.
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<worksheet><sheetData>";
    for (int r = 1; r <= 300; ++r) {
        xml += "<row r=\"" + std::to_string(r) + "\">";
        // This cell puts multi-byte characters, a reference and a CR LF side by side and ends its
        // text in ]], which has to be held until the next byte shows that no '>' follows.
        xml += "<c r=\"A" + std::to_string(r) + "\" t=\"inlineStr\"><is><t>ñ&amp;€\r\n😀 " +
               std::to_string(r * 7) + "]]</t></is></c>";
        // The value holds both a tab written as a reference, which is kept, and a raw one, which
        // becomes a space. The CDATA section holds ]]] and a CR right before its ]]>, so brackets
        // that do not end it come just ahead of those that do.
        xml += "<c r=\"B" + std::to_string(r) + "\" s='2'\r\n v=\"a&#x9;b\tc\"><v>" +
               std::to_string(r) + ".5</v></c><!-- - --><?p ?x?><c><![CDATA[]]]\r]]></c>";
        xml += "</row>";
    }
    xml += "</sheetData></worksheet>";
    return xml;
}

TEST(FastXmlPieces, LongDocumentInPiecesOfEverySize) {
    const std::string xml = long_document();
    // The document is too long to write out its events, so expat's reading of it is the
    // expectation. The assertion below makes sure that it is a complete one.
    const Outcome expected = tokenize<XmlTokenizer>(xml);
    ASSERT_EQ(expected.error, std::nullopt);
    for (const std::size_t size : {1, 2, 3, 5, 7, 64, 100, 4096, 65536}) {
        std::vector<std::size_t> cuts;
        // Cuts at the multiples of the size that lie below the length, so the last piece is never
        // empty. If the size exceeds the length there are no cuts and the document is fed whole.
        for (std::size_t at = size; at < xml.size(); at += size) cuts.push_back(at);
        const Outcome got = tokenize<FastXmlTokenizer>(xml, cuts);
        EXPECT_EQ(got.error, std::nullopt) << "pieces of " << size;
        EXPECT_EQ(got.events, expected.events) << "pieces of " << size;
    }
}

// A token far longer than the pieces, and character data far longer than a piece, are
// read without any piece holding them whole.
TEST(FastXmlPieces, TokensLongerThanThePieces) {
    const std::string value(100'000, 'v');
    const std::string text(300'000, 't');
    // The value spans about 100 pieces of 1000 bytes, the comment and the text about 300 each, and
    // the name of the inner element 50. The tags stay below the length bound, so nothing here may
    // be refused.
    const std::string xml = "<a b=\"" + value + "\"><!--" + text + "-->" + text + "<" +
                            std::string(50'000, 'n') + "/></a>";
    const Outcome expected = tokenize<XmlTokenizer>(xml);
    ASSERT_EQ(expected.error, std::nullopt);
    std::vector<std::size_t> cuts;
    for (std::size_t at = 1000; at < xml.size(); at += 1000) cuts.push_back(at);
    // Comparing the events is enough: had the tokenizer stopped with an error, the closing `</a>`
    // at least would be missing.
    EXPECT_EQ(tokenize<FastXmlTokenizer>(xml, cuts).events, expected.events);
}

TEST(FastXmlPieces, EmptyPiecesChangeNothing) {
    const std::string_view xml = "<a b=\"1\">x&amp;y</a>";
    Recorder recorder;
    FastXmlTokenizer tokenizer(recorder);
    // By reference, so that &c is the address of the byte within the document and not of a copy.
    for (const char& c : xml) {
        // A null pointer with size 0 comes before each byte, so it also falls inside the tag,
        // inside the value and inside the reference, and must neither end a token nor be read
        // from.
        tokenizer.feed(nullptr, 0, false);
        tokenizer.feed(&c, 1, false);
    }
    // The document ends with a piece that brings no bytes: the final flag alone has to complete
    // it.
    tokenizer.feed(nullptr, 0, true);
    EXPECT_EQ(recorder.events(), R"(<a b="1">"x&y"</a>)");
}

// Nesting up to the bound reads the same in both; one level more is refused by both,
// so a hostile part cannot make the open-element stack grow without end.
TEST(FastXmlPieces, DeepNesting) {
    // Builds niveles nested elements: 3 gives `<e0><e1><e2></e2></e1></e0>`. The names go round in
    // a cycle of seven, so neighbouring levels differ and closing against the wrong level would be
    // an error.
    const auto anidado = [](std::size_t niveles) {
        std::string xml;
        for (std::size_t i = 0; i < niveles; ++i) xml += "<e" + std::to_string(i % 7) + ">";
        // The index is unsigned, so it is tested before it is decremented: the body sees niveles -
        // 1 down to 0. A condition i >= 0 would always hold.
        for (std::size_t i = niveles; i-- > 0;) xml += "</e" + std::to_string(i % 7) + ">";
        return xml;
    };
    const Outcome expected = tokenize<XmlTokenizer>(anidado(kMaxXmlDepth));
    ASSERT_EQ(expected.error, std::nullopt);
    EXPECT_EQ(tokenize<FastXmlTokenizer>(anidado(kMaxXmlDepth)).events, expected.events);
    for (const auto& error : {tokenize<XmlTokenizer>(anidado(kMaxXmlDepth + 1)).error,
                              tokenize<FastXmlTokenizer>(anidado(kMaxXmlDepth + 1)).error}) {
        // An assertion, since the next line reads through the optional.
        ASSERT_TRUE(error.has_value());
        // Looks for the shared part of the message, so the two tokenizers may differ in the rest
        // of it.
        EXPECT_NE(error->find("más de 1000 elementos anidados"), std::string::npos) << *error;
    }
}

// A tag is bounded too: a megabyte-long attribute is refused by both tokenizers.
TEST(FastXmlPieces, TagTooLong) {
    // The value alone is ten bytes over the bound, so the tag is too long whether or not the name
    // and the quotes are counted.
    const std::string xml = "<a v=\"" + std::string(kMaxXmlTagBytes + 10, 'y') + "\"/>";
    for (const auto& error : {tokenize<XmlTokenizer>(xml).error, tokenize<FastXmlTokenizer>(xml).error}) {
        ASSERT_TRUE(error.has_value());
        EXPECT_NE(error->find("una etiqueta de más de 1 MiB"), std::string::npos) << *error;
    }
}

// Many attributes take the sorted duplicate check instead of the pairwise one.
TEST(FastXmlPieces, ManyAttributes) {
    // Left without its closing characters, so that the same forty attributes can be ended with
    // "/>" or be given a duplicate first.
    std::string xml = "<a";
    for (int i = 0; i < 40; ++i) xml += " n" + std::to_string(i) + "=\"" + std::to_string(i) + "\"";
    const Outcome expected = tokenize<XmlTokenizer>(xml + "/>");
    ASSERT_EQ(expected.error, std::nullopt);
    // The comparison includes the order of the attributes: sorting for the duplicate check must
    // not change the order in which the handler receives them.
    EXPECT_EQ(tokenize<FastXmlTokenizer>(xml + "/>").events, expected.events);
    // The repeated name stands 23 places after its first use, so comparing each attribute with its
    // neighbour in the document would miss it. Sorting brings the two together.
    EXPECT_EQ(tokenize<FastXmlTokenizer>(xml + " n17='x'/>").error,
              "XML mal formado en la línea 1, columna 1 (atributo duplicado 'n17')");
}

// ---------------------------------------------------------------------------------------
// Mutated documents, fixed seed: expat and the fast tokenizer accept the same ones with
// the same events and refuse the same ones; the fast one also says the same thing whole
// and in random pieces.

const std::vector<std::string_view> kSeeds = {
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<worksheet xmlns=\"m\" "
    "xmlns:r=\"r\"><sheetData><row r=\"1\"><c r=\"A1\" s=\"1\" t=\"s\"><v>12</v></c>"
    "<c r=\"B1\" t='inlineStr'><is><t>x&amp;y</t></is></c></row></sheetData></worksheet>",
    "<a b='1' c=\"&lt;&#65;&#x42;\">t&gt;&quot;&apos;<![CDATA[<x>]]]]><!-- c - d --><?p q?></a>",
    "\xEF\xBB\xBF<r:a>\r\n<b\tx = 'ñ€'/>日本\r</r:a>\n<!--z--><?q?>",
    "<a>]]&#13;&#xD7FF;<b/>  <c d=\"\r\n\t\"></c ></a>",
    "<?xml version='1.0'?><!-- a --><a><![CDATA[\r\n]]>&#1114111;x</a>",
};

// Works on its own copy and makes one to three random edits. The result may be well formed or not;
// the caller asks expat which.
std::string mutate(std::string doc, std::mt19937& rng) {
    static constexpr std::string_view kAlphabet = "<>/&;\"'=!?-[]#x: \r\n\tac";
    // Uniform over 0 to n - 1. n must not be 0, for n - 1 would wrap to the largest value, which
    // is why callers check for an empty document first. The generator is held by reference, so
    // each call moves it on.
    const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    const auto random_byte = [&]() -> char {
        // One byte in three is drawn from all 256 values. Of the rest, a quarter come from the
        // short list below, one in six overall, and the remaining half from the markup alphabet,
        // which keeps edits likely to touch the structure.
        if (pick(3) == 0) return static_cast<char>(pick(256));
        // Indexes the literal itself, because the list contains a NUL, at position 6, where a view
        // made from it would stop. pick(8) stays clear of the terminator.
        if (pick(4) == 0) return "\x80\xBF\xC3\xE2\xEF\xF0\x00\x01"[pick(8)];
        return kAlphabet[pick(kAlphabet.size())];
    };
    const std::size_t edits = 1 + pick(3);
    for (std::size_t i = 0; i < edits; ++i) {
        // Lies between 0 and size - 1, so an insertion goes in front of an existing byte. Earlier
        // erasures could have emptied the document, and then the place is 0.
        const std::size_t at = doc.empty() ? 0 : pick(doc.size());
        switch (pick(4)) {
            case 0:
                if (!doc.empty()) doc[at] = random_byte();
                break;
            case 1: doc.insert(doc.begin() + static_cast<std::ptrdiff_t>(at), random_byte()); break;
            case 2:
                if (!doc.empty()) doc.erase(at, 1);
                break;
            default:  // copy a slice elsewhere: brings tags and references to new places
                if (!doc.empty()) {
                    const std::size_t from = pick(doc.size());
                    // One to twelve bytes, cut to what remains after from. As from is below the
                    // size, at least one byte is copied.
                    const std::size_t size = std::min<std::size_t>(1 + pick(12), doc.size() - from);
                    // substr makes a separate string, so inserting into the document does not
                    // disturb the slice being copied.
                    doc.insert(at, doc.substr(from, size));
                }
                break;
        }
    }
    return doc;
}

// Whether a non-ASCII byte stands where a name is read: in a tag outside its quoted
// values, in a processing-instruction target, or in a reference. expat judges non-ASCII
// name characters by the tables of XML 1.0 before its fifth edition, which lack later
// letters (U+077F), symbols like U+20AC and U+FEFF that the fifth edition allows; the fast
// tokenizer follows the fifth edition. Workbook parts only use ASCII names.
bool non_ascii_in_names(std::string_view doc) {
    // The cast matters: with a signed char no value would reach 0x80 and the test would always be
    // false.
    const auto high = [](char c) { return static_cast<unsigned char>(c) >= 0x80; };
    // Gives the position just after the terminator, or the end of the document if there is none,
    // which also ends the outer loop.
    const auto skip_past = [&](std::size_t from, std::string_view end) {
        const std::size_t at = doc.find(end, from);
        return at == std::string_view::npos ? doc.size() : at + end.size();
    };
    // Looks from just after an '&' to the ';', or to a '<' or a quote if the ';' is missing. Its
    // position is a copy, so the caller's index does not move.
    const auto reference_has_high = [&](std::size_t at) {
        for (; at < doc.size() && doc[at] != ';' && doc[at] != '<' && doc[at] != '"' && doc[at] != '\'';
             ++at) {
            if (high(doc[at])) return true;
        }
        return false;
    };
    std::size_t i = 0;
    while (i < doc.size()) {
        // Steps over the '&' alone. The rest of the reference is then read as plain text, where
        // non-ASCII bytes do not matter.
        if (doc[i] == '&') {
            if (reference_has_high(i + 1)) return true;
            ++i;
        } else if (doc.substr(i, 4) == "<!--") {
            i = skip_past(i + 4, "-->");
        } else if (doc.substr(i, 9) == "<![CDATA[") {
            i = skip_past(i + 9, "]]>");
        } else if (doc.substr(i, 2) == "<?") {
            // Checks the target up to the first space or '?'. The rest of the instruction is
            // skipped, since non-ASCII bytes are no matter of dispute there.
            for (i += 2; i < doc.size() && doc[i] != ' ' && doc[i] != '?'; ++i) {
                if (high(doc[i])) return true;
            }
            i = skip_past(i, "?>");
        } else if (doc[i] == '<') {
            // The quote that opened the current value, or 0 outside one.
            char quote = 0;
            // A '>' counts as the end only outside quotes: in `<a b="x>é">` the é is still part of
            // the value and does not count as part of a name. The loop stops on the '>', which the
            // outer loop then passes as text.
            for (++i; i < doc.size() && (quote != 0 || doc[i] != '>'); ++i) {
                if (quote == 0 && high(doc[i])) return true;
                // Non-ASCII bytes are fine in a value, but a reference inside it contains a name
                // and is judged like one in text.
                if (quote != 0 && doc[i] == '&' && reference_has_high(i + 1)) return true;
                // A quote opens a value when none is open and closes it when it is the same kind.
                // The other kind is kept as content, as the apostrophe in "it's".
                if (doc[i] == '"' || doc[i] == '\'') quote = quote == 0 ? doc[i] : quote == doc[i] ? 0 : quote;
            }
        } else {
            ++i;
        }
    }
    return false;
}

// Text and attribute values are scanned many bytes at a time: every byte value, and the
// sequences that need a look ahead, at every place of runs longer than one such step must
// still stop the scan where expat would have it stop.
TEST(FastXmlRuns, EveryByteAtEveryPlaceOfALongRun) {
    std::vector<std::string> inserts;
    // The constructor taking a count and a character makes a string of one byte even for 0, where
    // a C string would be empty.
    for (int b = 0; b < 256; ++b) inserts.emplace_back(1, static_cast<char>(b));
    for (const char* s : {"\xC3\xB1", "\xE2\x82\xAC", "&amp;", "&#10;", "\r\n", "]]>", "\"'"}) {
        inserts.emplace_back(s);
    }
    // The insert moves through all 41 places, the two ends included, so it falls at each offset
    // within a step of the scan and also across the boundary between two steps.
    const std::string run(40, 'x');
    int accepted = 0;
    for (const std::string& insert : inserts) {
        for (std::size_t at = 0; at <= run.size(); ++at) {
            const std::string value = run.substr(0, at) + insert + run.substr(at);
            // The same bytes are tried as a value and as text because the rules differ: a quote
            // ends the value but is plain in text, and ]]> is allowed in the value but refused in
            // text.
            for (const std::string& doc : {"<a b=\"" + value + "\"/>", "<a>" + value + "</a>"}) {
                const Outcome expat = tokenize<XmlTokenizer>(doc);
                const Outcome fast = tokenize<FastXmlTokenizer>(doc);
                SCOPED_TRACE(shown(doc));
                // Compares only whether each refused the document, since the messages are worded
                // differently. Both are printed if they disagree.
                ASSERT_EQ(fast.error.has_value(), expat.error.has_value())
                    << "expat: " << expat.error.value_or("ok") << "\nfast: " << fast.error.value_or("ok");
                if (!expat.error) {
                    ++accepted;
                    ASSERT_EQ(fast.events, expat.events);
                }
            }
        }
    }
    // 263 inserts at 41 places in two kinds of document make 21566 cases. The bound makes sure
    // that a good part of them got as far as the comparison of events.
    EXPECT_GT(accepted, 5000);
}

TEST(FastXmlRandom, MutatedDocumentsAgreeWithExpat) {
    // The fixed seed makes a failure repeatable with the same standard library. The generator's
    // sequence is standardised, but the distribution used in mutate() may turn it into different
    // picks elsewhere.
    std::mt19937 rng(20240611);
    int accepted = 0;
    for (int i = 0; i < 4000; ++i) {
        // The seeds are taken in turn, so each of the five is mutated 800 times.
        const std::string doc = mutate(std::string(kSeeds[static_cast<std::size_t>(i) % kSeeds.size()]), rng);
        const Outcome expat = tokenize<XmlTokenizer>(doc);
        const Outcome whole = tokenize<FastXmlTokenizer>(doc);
        std::vector<std::size_t> cuts;
        // The first piece has 1 to 4 bytes and the following ones 1 to 9. The lengths come from
        // the same generator as the edits, so changing how they are drawn also changes the
        // documents that follow.
        for (std::size_t at = 1 + rng() % 4; at < doc.size(); at += 1 + rng() % 9) cuts.push_back(at);
        const Outcome pieces = tokenize<FastXmlTokenizer>(doc, cuts);
        SCOPED_TRACE(shown(doc));
        // Stands before the exception below, so even a document on which expat is not followed
        // must give the same result, message and position included, whole and in pieces.
        ASSERT_EQ(pieces.error, whole.error);
        // Excused in one direction only: expat refuses and the fast tokenizer accepts. A document
        // that expat accepts and the fast one refuses still fails, non-ASCII names or not.
        if (expat.error && !whole.error && non_ascii_in_names(doc)) continue;
        ASSERT_EQ(whole.error.has_value(), expat.error.has_value())
            << "expat: " << expat.error.value_or("ok") << "\nfast: " << whole.error.value_or("ok");
        if (!expat.error) {
            ++accepted;
            ASSERT_EQ(whole.events, expat.events);
            ASSERT_EQ(pieces.events, expat.events);
        }
    }
    // Mutations that keep a document well formed must be among them, or the comparison of
    // events above checked nothing.
    EXPECT_GT(accepted, 100);
}

}  // namespace
}  // namespace kestravo
