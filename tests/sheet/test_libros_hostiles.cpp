// leer_hoja and contar_filas on workbooks made to hurt: each is refused with a clear reason
// or read correctly, and none makes the loader hang or allocate far more than the file
// warrants. Where a loader without bounds would need gigabytes, the case says so; such a
// regression shows as a test that runs out of memory. Fixtures of megabytes are fed in
// the default chunk only, the small ones also one byte at a time.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/base/fallo.h"
#include "sheet/leer_hoja.h"
#include "sheet/raw_zip.h"
#include "support/load_both_ways.h"
#include "support/temp_dir.h"
#include "support/xlsx_builder.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;

using test::describe;
using test::describe_rows;
using test::inline_cell;
using test::number_cell;
using test::row_xml;
using test::shared_cell;
using test::TempDir;
using test::XlsxBuilder;
using Sheet = test::XlsxBuilder::Sheet;

constexpr const char* kArchivo = "hostil.xlsx";
constexpr const char* kHoja = "xl/worksheets/sheet1.xml";
const std::string kNs = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
const std::string kNsR =
    "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";
const std::string kRelNs = "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"";
const std::string kRelTipos = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
// A message box has to show the description; one that copies a huge value is no message.
constexpr std::size_t kDescripcionRazonable = 1000;

const ValorCelda kVacio = ValorCelda::vacio();
ValorCelda texto(std::string_view t) {
    return ValorCelda::texto(t);
}
ValorCelda entero(std::int64_t n) {
    return ValorCelda::entero(n);
}
ValorCelda real(double x) {
    return ValorCelda::real(x);
}

void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

// The letters of a 0-based column index: 0 is A, 16383 is XFD.
std::string column_letters(std::size_t index) {
    std::string letters;
    for (std::size_t c = index + 1; c > 0; c = (c - 1) / 26) {
        letters.insert(letters.begin(), static_cast<char>('A' + (c - 1) % 26));
    }
    return letters;
}

// At most the start of a description, for failure messages.
std::string head(const std::string& text) {
    return text.size() <= 300 ? text : text.substr(0, 300) + "...";
}

void expect_failure(const Fallo& fallo, TipoFallo tipo, const std::vector<std::string>& fragmentos) {
    EXPECT_EQ(fallo.tipo(), tipo) << head(fallo.descripcion());
    for (const std::string& f : fragmentos) {
        EXPECT_NE(fallo.descripcion().find(f), std::string::npos)
            << "la descripción no menciona '" << f << "': " << head(fallo.descripcion());
    }
}

// Refused as a read failure, both whole and one byte at a time.
void expect_refused(const fs::path& path, const std::vector<std::string>& fragmentos) {
    const auto fallo = test::failure_both_ways(path);
    ASSERT_TRUE(fallo.has_value());
    expect_failure(*fallo, TipoFallo::error_lectura, fragmentos);
}

// For fixtures too large to feed one byte at a time: leer_hoja and contar_filas with the
// default chunk must both fail, alike.
std::optional<Fallo> failure_whole(const fs::path& path) {
    std::optional<Fallo> leida;
    try {
        leer_hoja(path.string(), {});
        ADD_FAILURE() << "leer_hoja no falló: " << path;
    } catch (const Fallo& f) {
        leida = f;
    }
    try {
        contar_filas(path.string());
        ADD_FAILURE() << "contar_filas no falló: " << path;
    } catch (const Fallo& f) {
        if (leida) {
            EXPECT_EQ(f.tipo(), leida->tipo()) << head(f.descripcion());
        }
    }
    return leida;
}

// A loaded sheet against its expected columns and rows, with contar_filas agreeing.
void expect_sheet(const fs::path& path, const std::vector<std::string>& columnas,
                  const std::vector<std::vector<ValorCelda>>& filas,
                  const std::vector<std::string>& como_texto = {}) {
    const Hoja hoja = test::load_both_ways(path, como_texto);
    EXPECT_EQ(hoja.columnas(), columnas);
    EXPECT_EQ(describe_rows(hoja), describe_rows(filas));
}

// Header "CUO" in A1 over the given data rows.
std::string under_header(const std::string& filas) {
    return row_xml(1, inline_cell("A1", "CUO")) + filas;
}

// A case that is a name and one piece of text: a value, a cell, a part.
struct CasoTexto {
    const char* nombre;
    std::string texto;
};

void PrintTo(const CasoTexto& caso, std::ostream* os) {
    *os << caso.nombre;
}

// ---------------------------------------------------------------------------------------
// Document type declarations, wherever they appear, are refused before any entity can
// grow: the last entity of the nine-level fixture would expand to a billion copies.

std::string laughs(std::string_view root) {
    std::string dtd = "<?xml version=\"1.0\"?>\n<!DOCTYPE " + std::string(root) +
                      " [\n<!ENTITY l0 \"ja\">\n";
    for (int i = 1; i <= 9; ++i) {
        dtd += "<!ENTITY l" + std::to_string(i) + " \"" +
               repeated("&l" + std::to_string(i - 1) + ";", 10) + "\">\n";
    }
    return dtd + "]>\n";
}

// The workbook's relationships: `relaciones` plus styles and shared strings.
std::string relationships_body(const std::string& relaciones) {
    return "<Relationships " + kRelNs + ">" + relaciones +
           "<Relationship Id=\"rIdStyles\" Type=\"" + kRelTipos +
           "styles\" Target=\"styles.xml\"/><Relationship Id=\"rIdStrings\" Type=\"" + kRelTipos +
           "sharedStrings\" Target=\"sharedStrings.xml\"/></Relationships>";
}

std::string workbook_rels(const std::string& relaciones) {
    return "<?xml version=\"1.0\"?>\n" + relationships_body(relaciones);
}

std::string worksheet_relationship(const std::string& target, const std::string& extra = "") {
    return "<Relationship Id=\"rId1\" Type=\"" + kRelTipos + "worksheet\" Target=\"" + target +
           "\"" + extra + "/>";
}

const std::string kCuerpoLibro = "<workbook " + kNs + " " + kNsR +
                                 "><sheets><sheet name=\"Hoja1\" sheetId=\"1\" r:id=\"rId1\"/>"
                                 "</sheets></workbook>";
const std::string kCuerpoEstilos = "<styleSheet " + kNs +
                                   "><cellXfs count=\"1\"><xf numFmtId=\"0\"/></cellXfs>"
                                   "</styleSheet>";
const std::string kCuerpoHoja =
    "<worksheet " + kNs + "><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c></row>"
    "</sheetData></worksheet>";

struct CasoDtd {
    const char* nombre;
    const char* parte;
    std::string xml;
};

void PrintTo(const CasoDtd& caso, std::ostream* os) {
    *os << caso.nombre;
}

class DtdHostil : public ::testing::TestWithParam<CasoDtd> {};

TEST_P(DtdHostil, SeRechazaNombrandoLaParte) {
    const CasoDtd& caso = GetParam();
    TempDir dir;
    const auto path = dir.file(kArchivo);
    XlsxBuilder()
        .rows(row_xml(1, shared_cell("A1", 0)))
        .shared_strings({"<t>CUO</t>"})
        .part(caso.parte, caso.xml)
        .write(path);
    const std::string parte = caso.parte;
    expect_refused(path, {"DTD", parte.substr(parte.rfind('/') + 1)});
}

INSTANTIATE_TEST_SUITE_P(
    Hostil, DtdHostil,
    ::testing::Values(
        CasoDtd{"MilMillonesDeRisasEnElLibro", "xl/workbook.xml",
                laughs("workbook") + "<workbook " + kNs + " " + kNsR +
                    "><sheets><sheet name=\"&l9;\" sheetId=\"1\" r:id=\"rId1\"/></sheets>"
                    "</workbook>"},
        CasoDtd{"MilMillonesDeRisasEnLasRelaciones", "xl/_rels/workbook.xml.rels",
                laughs("Relationships") +
                    relationships_body(worksheet_relationship("worksheets/sheet1.xml") +
                                       "<Relationship Id=\"rId9\" Type=\"" + kRelTipos +
                                       "theme\" Target=\"&l9;\"/>")},
        CasoDtd{"MilMillonesDeRisasEnLosEstilos", "xl/styles.xml",
                laughs("styleSheet") + "<styleSheet " + kNs +
                    "><numFmts count=\"1\"><numFmt numFmtId=\"164\" formatCode=\"&l9;\"/>"
                    "</numFmts><cellXfs count=\"1\"><xf numFmtId=\"164\"/></cellXfs></styleSheet>"},
        CasoDtd{"MilMillonesDeRisasEnLasCadenas", "xl/sharedStrings.xml",
                laughs("sst") + "<sst " + kNs + "><si><t>&l9;</t></si></sst>"},
        CasoDtd{"MilMillonesDeRisasEnLaHoja", kHoja,
                laughs("worksheet") + "<worksheet " + kNs +
                    "><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>&l9;</t></is>"
                    "</c></row></sheetData></worksheet>"},
        // Declared but never used: still refused, since processing it is the risk.
        CasoDtd{"EntidadExternaDeParametroEnLaHoja", kHoja,
                "<?xml version=\"1.0\"?>\n<!DOCTYPE worksheet [<!ENTITY % ext SYSTEM "
                "\"file:///etc/passwd\"> %ext;]>\n" +
                    kCuerpoHoja},
        // A default attribute would silently turn A1 into a shared-string cell.
        CasoDtd{"AtributoPorDefectoEnLaHoja", kHoja,
                "<?xml version=\"1.0\"?>\n<!DOCTYPE worksheet [<!ATTLIST c t CDATA \"s\">]>\n"
                "<worksheet " +
                    kNs + "><sheetData><row r=\"1\"><c r=\"A1\"><v>0</v></c></row></sheetData>"
                          "</worksheet>"},
        CasoDtd{"EntidadEnUnDestinoDeRelacion", "xl/_rels/workbook.xml.rels",
                "<?xml version=\"1.0\"?>\n<!DOCTYPE Relationships [<!ENTITY hoja "
                "\"worksheets/sheet1.xml\">]>\n" +
                    relationships_body(worksheet_relationship("&hoja;"))},
        CasoDtd{"EntidadExternaEnLasCadenas", "xl/sharedStrings.xml",
                "<?xml version=\"1.0\"?>\n<!DOCTYPE sst [<!ENTITY x SYSTEM "
                "\"file:///etc/hostname\">]>\n<sst " +
                    kNs + "><si><t>&x;</t></si></sst>"},
        CasoDtd{"DoctypeSinDeclaracionesEnLosEstilos", "xl/styles.xml",
                "<?xml version=\"1.0\"?>\n<!DOCTYPE styleSheet>\n" + kCuerpoEstilos},
        CasoDtd{"DoctypeSinDeclaracionesEnElLibro", "xl/workbook.xml",
                "<!DOCTYPE workbook []>" + kCuerpoLibro}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------------------
// A shared-string index is an exact decimal below the table's size; nothing wraps it
// into range.

class IndiceCompartidoHostil : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(IndiceCompartidoHostil, SeRechaza) {
    TempDir dir;
    const auto path = dir.file(kArchivo);
    XlsxBuilder()
        .shared_strings({"<t>CUO</t>", "<t>uno</t>"})
        .rows(row_xml(1, shared_cell("A1", 0)) +
              row_xml(2, "<c r=\"A2\" t=\"s\"><v>" + GetParam().texto + "</v></c>"))
        .write(path);
    expect_refused(path, {"texto compartido", "A2", kArchivo});
}

INSTANTIATE_TEST_SUITE_P(Hostil, IndiceCompartidoHostil,
                         ::testing::Values(CasoTexto{"DosALaTreintaYDos", "4294967296"},
                                           CasoTexto{"DosALaTreintaYDosMasUno", "4294967297"},
                                           CasoTexto{"MaximoDe64Bits", "18446744073709551615"},
                                           CasoTexto{"DesbordaLos64Bits", "18446744073709551617"},
                                           CasoTexto{"ConExponente", "1e0"},
                                           CasoTexto{"ConSigno", "+1"},
                                           CasoTexto{"Hexadecimal", "0x1"},
                                           CasoTexto{"ConDecimales", "1.0"}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------------------
// Declared counts and extents are not trusted: nothing is reserved from them, so a
// billion declared in a small file costs nothing.

struct CasoDeclarado {
    const char* nombre;
    const char* parte;
    std::string xml;
};

void PrintTo(const CasoDeclarado& caso, std::ostream* os) {
    *os << caso.nombre;
}

class CuentaDeclaradaHostil : public ::testing::TestWithParam<CasoDeclarado> {};

const std::string kFilasDeclaradas =
    "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>MONTO</t>"
    "</is></c></row><row r=\"2\"><c r=\"A2\" t=\"s\"><v>1</v></c><c r=\"B2\"><v>5</v></c></row>";

std::string worksheet_with(const std::string& antes, const std::string& filas) {
    return "<?xml version=\"1.0\"?>\n<worksheet " + kNs + ">" + antes + "<sheetData>" + filas +
           "</sheetData></worksheet>";
}

TEST_P(CuentaDeclaradaHostil, NoReservaNadaYLeeLoQueHay) {
    TempDir dir;
    const auto path = dir.file(kArchivo);
    XlsxBuilder()
        .shared_strings({"<t>CUO</t>", "<t>uno</t>"})
        .rows(kFilasDeclaradas)
        .part(GetParam().parte, GetParam().xml)
        .write(path);
    expect_sheet(path, {"CUO", "MONTO"}, {{texto("uno"), entero(5)}});
}

INSTANTIATE_TEST_SUITE_P(
    Hostil, CuentaDeclaradaHostil,
    ::testing::Values(
        CasoDeclarado{"MilMillonesDeCadenas", "xl/sharedStrings.xml",
                      "<sst " + kNs +
                          " count=\"1000000000\" uniqueCount=\"1000000000\"><si><t>CUO</t></si>"
                          "<si><t>uno</t></si></sst>"},
        CasoDeclarado{"CuentasDeCadenasQueDesbordan", "xl/sharedStrings.xml",
                      "<sst " + kNs +
                          " count=\"18446744073709551616\" uniqueCount=\"-1\"><si><t>CUO</t></si>"
                          "<si><t>uno</t></si></sst>"},
        CasoDeclarado{"MilMillonesDeFormatos", "xl/styles.xml",
                      "<styleSheet " + kNs +
                          "><numFmts count=\"1000000000\"/><cellXfs count=\"1000000000\">"
                          "<xf numFmtId=\"0\"/></cellXfs></styleSheet>"},
        CasoDeclarado{"DimensionDeTodaLaHoja", kHoja,
                      worksheet_with("<dimension ref=\"A1:XFD1048576\"/>", kFilasDeclaradas)},
        CasoDeclarado{"ColumnasDeclaradasHastaXfd", kHoja,
                      worksheet_with("<cols><col min=\"1\" max=\"16384\" width=\"9\" "
                                     "customWidth=\"1\"/></cols>",
                                     kFilasDeclaradas)},
        CasoDeclarado{"FilasQueDeclaranTodasLasColumnas", kHoja,
                      worksheet_with("", "<row r=\"1\" spans=\"1:16384\"><c r=\"A1\" t=\"s\"><v>0"
                                         "</v></c><c r=\"B1\" t=\"inlineStr\"><is><t>MONTO</t></is>"
                                         "</c></row><row r=\"2\" spans=\"1:16384\"><c r=\"A2\" "
                                         "t=\"s\"><v>1</v></c><c r=\"B2\"><v>5</v></c></row>")}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------------------
// Serials outside the calendar under a date format stay numbers; ISO dates that name no
// day stay the text the writer stored.

struct CasoFecha {
    const char* nombre;
    const char* date1904;  // nullptr: the default 1900 system
    std::string celda;     // A2, style 1 being a date format
    ValorCelda esperado;
};

void PrintTo(const CasoFecha& caso, std::ostream* os) {
    *os << caso.nombre;
}

class FechaHostil : public ::testing::TestWithParam<CasoFecha> {};

TEST_P(FechaHostil, SeQuedaComoNumeroOTexto) {
    const CasoFecha& caso = GetParam();
    TempDir dir;
    const auto path = dir.file(kArchivo);
    XlsxBuilder libro;
    libro.cell_formats({14}).rows(row_xml(1, inline_cell("A1", "FECHA")) + row_xml(2, caso.celda));
    if (caso.date1904) libro.date1904(caso.date1904);
    libro.write(path);
    expect_sheet(path, {"FECHA"}, {{caso.esperado}});
}

std::string iso_cell(std::string_view valor) {
    return "<c r=\"A2\" t=\"d\"><v>" + std::string(valor) + "</v></c>";
}

INSTANTIATE_TEST_SUITE_P(
    Hostil, FechaHostil,
    ::testing::Values(
        CasoFecha{"SerieEnorme", nullptr, number_cell("A2", "1E+300", 1), real(1e300)},
        CasoFecha{"SerieEnormeNegativa", nullptr, number_cell("A2", "-1E+300", 1), real(-1e300)},
        CasoFecha{"TresMillones", nullptr, number_cell("A2", "3000000", 1), entero(3000000)},
        CasoFecha{"TresMillonesYMedio", nullptr, number_cell("A2", "3000000.5", 1),
                  real(3000000.5)},
        CasoFecha{"MedioDiaNegativo", nullptr, number_cell("A2", "-0.5", 1), real(-0.5)},
        // Rounded to the millisecond it is midnight of the year 10000.
        CasoFecha{"RedondeoPasaAlAnio10000", nullptr, number_cell("A2", "2958465.999999999", 1),
                  real(2958465.999999999)},
        CasoFecha{"UltimoDiaEnSistema1904", "1", number_cell("A2", "2957003", 1),
                  ValorCelda::fecha(fecha_hora(9999, 12, 31))},
        CasoFecha{"DespuesDelAnio9999EnSistema1904", "1", number_cell("A2", "2957004", 1),
                  entero(2957004)},
        CasoFecha{"IsoAnioCero", nullptr, iso_cell("0000-01-01"), texto("0000-01-01")},
        CasoFecha{"IsoAnioDeCincoCifras", nullptr, iso_cell("10000-01-01"), texto("10000-01-01")},
        CasoFecha{"IsoDiaInexistente", nullptr, iso_cell("2023-02-29"), texto("2023-02-29")},
        CasoFecha{"IsoHoraVeinticinco", nullptr, iso_cell("2024-01-05T25:00:00"),
                  texto("2024-01-05T25:00:00")}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------------------
// Very long numbers, stored as numbers or as texts.

const std::string kDiezMilCifras = repeated("1234567890", 1000);
const std::string kDiezMilCifrasConPunto =
    kDiezMilCifras.substr(0, 5000) + "." + kDiezMilCifras.substr(5000);
const std::string kDiezMilCerosDecimales = "0." + std::string(9998, '0') + "1";

struct CasoNumeroLargo {
    const char* nombre;
    std::string a2;
    std::string a3;
    bool como_texto;  // "MONTO" listed among the columns read as text
    std::vector<ValorCelda> esperado;
};

void PrintTo(const CasoNumeroLargo& caso, std::ostream* os) {
    *os << caso.nombre;
}

class NumeroLargo : public ::testing::TestWithParam<CasoNumeroLargo> {};

TEST_P(NumeroLargo, SeLeeSinPerderNiInventarCifras) {
    const CasoNumeroLargo& caso = GetParam();
    TempDir dir;
    const auto path = dir.file(kArchivo);
    XlsxBuilder()
        .rows(row_xml(1, inline_cell("A1", "MONTO")) + row_xml(2, caso.a2) + row_xml(3, caso.a3))
        .write(path);
    std::vector<std::vector<ValorCelda>> filas;
    for (const ValorCelda& v : caso.esperado) filas.push_back({v});
    expect_sheet(path, {"MONTO"}, filas,
                 caso.como_texto ? std::vector<std::string>{"MONTO"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Hostil, NumeroLargo,
    ::testing::Values(
        // Beyond 64 bits a whole-looking text is no number, so the column keeps its digits.
        CasoNumeroLargo{"TextoDeDiezMilCifrasEnColumnaNumerica", inline_cell("A2", kDiezMilCifras),
                        number_cell("A3", "5"), false, {texto(kDiezMilCifras), entero(5)}},
        CasoNumeroLargo{"TextoDeDiezMilCifrasLeidoComoTexto", inline_cell("A2", kDiezMilCifras),
                        number_cell("A3", "5"), true, {texto(kDiezMilCifras), texto("5")}},
        CasoNumeroLargo{"TextoDeDiezMilCifrasConPunto", inline_cell("A2", kDiezMilCifrasConPunto),
                        number_cell("A3", "5"), false,
                        {real(std::numeric_limits<double>::infinity()), real(5)}},
        CasoNumeroLargo{"TextoDeDiezMilCerosDecimales", inline_cell("A2", kDiezMilCerosDecimales),
                        number_cell("A3", "5"), false, {real(0.0), real(5)}},
        CasoNumeroLargo{"NumeroDeDiezMilCifrasEnRango", number_cell("A2", "0." + kDiezMilCifras),
                        number_cell("A3", "0.5"), false,
                        {real(0.12345678901234567890), real(0.5)}},
        CasoNumeroLargo{"NumeroDeDiezMilCifrasConCerosDelante",
                        number_cell("A2", std::string(9999, '0') + "5"), number_cell("A3", "7"),
                        false, {entero(5), entero(7)}}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// A number cell that holds no finite double names the cell, and quotes its value only
// as far as a message can show.

class NumeroNoValido : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(NumeroNoValido, SeRechazaNombrandoLaCelda) {
    TempDir dir;
    const auto path = dir.file(kArchivo);
    XlsxBuilder()
        .rows(under_header(row_xml(2, number_cell("A2", GetParam().texto) + inline_cell("B2", "x"))))
        .write(path);
    const auto fallo = test::failure_both_ways(path);
    ASSERT_TRUE(fallo.has_value());
    expect_failure(*fallo, TipoFallo::error_lectura, {"A2", "número no válido", kArchivo});
    EXPECT_LT(fallo->descripcion().size(), kDescripcionRazonable) << head(fallo->descripcion());
}

INSTANTIATE_TEST_SUITE_P(Hostil, NumeroNoValido,
                         ::testing::Values(CasoTexto{"NaN", "NaN"}, CasoTexto{"Infinito", "INF"},
                                           CasoTexto{"MenosInfinito", "-Infinity"},
                                           CasoTexto{"Desborda", "1e999"},
                                           CasoTexto{"DesbordaNegativo", "-1e999"},
                                           CasoTexto{"EnteroDeDiezMilCifras", kDiezMilCifras},
                                           // Next to the plain decimals a count checks
                                           // without parsing them.
                                           CasoTexto{"SoloPunto", "."}, CasoTexto{"SoloSigno", "-"},
                                           CasoTexto{"SignoMas", "+5"}, CasoTexto{"DosPuntos", "1.2.3"},
                                           CasoTexto{"BlancoDelante", " 5"},
                                           CasoTexto{"DosSignos", "--5"}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------------------
// Packages whose ZIP structure lies or hides its content.

// A workbook whose sheet inflates to about 100 KB.
std::vector<test::RawEntry> ordinary_entries() {
    return test::deflated_entries(
        XlsxBuilder()
            .rows(under_header(row_xml(2, inline_cell("A2", std::string(100000, 'x')))))
            .parts());
}

test::RawEntry& entry(std::vector<test::RawEntry>& entries, std::string_view name) {
    for (test::RawEntry& e : entries) {
        if (e.name == name) return e;
    }
    throw std::logic_error("sin la entrada " + std::string(name));
}

std::string with_sheet_entry(const std::function<void(test::RawEntry&)>& change) {
    auto entries = ordinary_entries();
    change(entry(entries, kHoja));
    return test::raw_zip(entries);
}

// Offset of the central directory, as its end record says.
std::size_t directory_offset(const std::string& zip) {
    std::size_t offset = 0;
    for (int i = 0; i < 4; ++i) {
        offset |= static_cast<std::size_t>(static_cast<unsigned char>(zip[zip.size() - 6 + i]))
                  << (8 * i);
    }
    return offset;
}

void put_le32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

struct CasoZip {
    const char* nombre;
    std::function<std::string()> bytes;
    std::vector<std::string> fragmentos;
};

void PrintTo(const CasoZip& caso, std::ostream* os) {
    *os << caso.nombre;
}

class ZipHostil : public ::testing::TestWithParam<CasoZip> {};

TEST_P(ZipHostil, EsErrorDeLectura) {
    TempDir dir;
    const auto path = dir.file(kArchivo);
    write_bytes(path, GetParam().bytes());
    auto fragmentos = GetParam().fragmentos;
    fragmentos.push_back(kArchivo);
    expect_refused(path, fragmentos);
}

// The AES extra field (0x9901): AE-2, vendor "AE", 256-bit key, Deflate inside.
const std::string kExtraAes = std::string("\x01\x99\x07\x00\x02\x00" "AE" "\x03\x08\x00", 11);

INSTANTIATE_TEST_SUITE_P(
    Hostil, ZipHostil,
    ::testing::Values(
        // 100 KB under a declared 1000 bytes, with a true CRC. The declared size is the
        // one bound known before inflating; honoured, it makes a cap on parts possible.
        CasoZip{"InfladoMuyPorEncimaDeLoDeclarado",
                [] { return with_sheet_entry([](test::RawEntry& e) { e.size = 1000; }); },
                {"sheet1.xml"}},
        CasoZip{"CrcQueNoCoincide",
                [] { return with_sheet_entry([](test::RawEntry& e) { e.crc ^= 1; }); },
                {"sheet1.xml", "CRC"}},
        CasoZip{"DeflateDanado",
                [] {
                    return with_sheet_entry([](test::RawEntry& e) {
                        e.data[0] = static_cast<char>(e.data[0] | 0x06);  // reserved block type
                    });
                },
                {"sheet1.xml", "dañados"}},
        // The archive whole, the Deflate inside it cut short.
        CasoZip{"DeflateCortado",
                [] {
                    return with_sheet_entry([](test::RawEntry& e) { e.data.resize(e.data.size() / 2); });
                },
                {"sheet1.xml", "truncado"}},
        CasoZip{"CifradoTradicional",
                [] { return with_sheet_entry([](test::RawEntry& e) { e.flags |= 0x1; }); },
                {"sheet1.xml", "cifrado"}},
        CasoZip{"CifradoFuerte",
                [] { return with_sheet_entry([](test::RawEntry& e) { e.flags |= 0x41; }); },
                {"sheet1.xml", "cifrado"}},
        CasoZip{"CifradoAes",
                [] {
                    return with_sheet_entry([](test::RawEntry& e) {
                        e.flags |= 0x1;
                        e.method = 99;
                        e.extra = kExtraAes;
                    });
                },
                {"sheet1.xml", "cifrado"}},
        CasoZip{"MetodoDeCompresionNoAdmitido",
                [] { return with_sheet_entry([](test::RawEntry& e) { e.method = 6; }); },
                {"sheet1.xml", "compresión"}},
        CasoZip{"DirectorioMasAllaDelFinal",
                [] {
                    std::string zip = test::raw_zip(ordinary_entries());
                    put_le32(zip, zip.size() - 6, static_cast<std::uint32_t>(zip.size() + 4096));
                    return zip;
                },
                {}},
        // A protected workbook is a compound file holding an encrypted package.
        CasoZip{"LibroProtegidoConContrasena",
                [] {
                    std::string ole("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
                    ole += std::string(504, '\0');
                    for (char c : std::string_view("EncryptedPackage")) ole += {c, '\0'};
                    return ole;
                },
                {"contraseña"}}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// A package cut short, wherever the cut falls.

struct CasoCorte {
    const char* nombre;
    // Bytes kept, from the archive's size and its central directory's offset.
    std::function<std::size_t(std::size_t, std::size_t)> conservar;
};

void PrintTo(const CasoCorte& caso, std::ostream* os) {
    *os << caso.nombre;
}

class ZipTruncadoHostil : public ::testing::TestWithParam<CasoCorte> {};

TEST_P(ZipTruncadoHostil, EsErrorDeLectura) {
    TempDir dir;
    const auto path = dir.file(kArchivo);
    const std::string zip = test::raw_zip(ordinary_entries());
    const std::size_t conservar = GetParam().conservar(zip.size(), directory_offset(zip));
    ASSERT_LT(conservar, zip.size());
    write_bytes(path, zip.substr(0, conservar));
    expect_refused(path, {kArchivo});
}

INSTANTIATE_TEST_SUITE_P(
    Hostil, ZipTruncadoHostil,
    ::testing::Values(
        CasoCorte{"EnLaPrimeraCabecera", [](std::size_t, std::size_t) { return std::size_t{20}; }},
        CasoCorte{"AlFinalDeLosDatos", [](std::size_t, std::size_t cd) { return cd - 10; }},
        CasoCorte{"AntesDelDirectorio", [](std::size_t, std::size_t cd) { return cd; }},
        CasoCorte{"EnMedioDelDirectorio",
                  [](std::size_t total, std::size_t cd) { return (cd + total - 22) / 2; }},
        CasoCorte{"SinElRegistroFinal", [](std::size_t total, std::size_t) { return total - 22; }},
        CasoCorte{"SinElUltimoByte", [](std::size_t total, std::size_t) { return total - 1; }}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------------------
// Megabytes that inflate, honestly declared, to gigabytes, and structure without end. The
// loader streams a part and stops at the first thing it refuses; one that inflated the
// part first, or read on past the refusal, would need the gigabytes. A tag that never
// closes costs time quadratic in its length when each piece rescans it (a minute at
// 100 MB, hours at 1 GB), and every open element costs memory, so both need a bound.

struct CasoFlujo {
    const char* nombre;
    std::string antes;
    std::string abre;    // repeated `veces` times
    std::string cierra;  // then this, as many times
    std::uint64_t veces;
    std::string despues;
    std::string fragmento;
};

void PrintTo(const CasoFlujo& caso, std::ostream* os) {
    *os << caso.nombre;
}

class FlujoHostil : public ::testing::TestWithParam<CasoFlujo> {};

TEST_P(FlujoHostil, SeRechazaSinLeerloTodo) {
    const CasoFlujo& caso = GetParam();
    TempDir dir;
    const auto path = dir.file(kArchivo);
    test::FixedDeflate hoja;
    hoja.literals(caso.antes)
        .repeat(caso.abre, caso.veces)
        .repeat(caso.cierra, caso.veces)
        .literals(caso.despues);
    ASSERT_LT(hoja.size(), std::uint64_t{std::numeric_limits<std::uint32_t>::max()});
    auto entries = test::deflated_entries(XlsxBuilder().parts());
    entry(entries, kHoja) = test::deflated_entry(kHoja, std::move(hoja));
    write_bytes(path, test::raw_zip(entries));
    const auto fallo = failure_whole(path);
    ASSERT_TRUE(fallo.has_value());
    expect_failure(*fallo, TipoFallo::error_lectura, {caso.fragmento, kArchivo});
}

const std::string kUtf8 = "<?xml version=\"1.0\"?>\n";
const std::string kLatin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
const std::string kEncabezadoDeHoja = "<worksheet " + kNs +
                                      "><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is>"
                                      "<t>CUO</t></is></c></row>";
const std::string kInicioDeHoja = kUtf8 + kEncabezadoDeHoja;
const std::string kFinDeHoja = "</sheetData></worksheet>";
const std::string kHastaA2 = kEncabezadoDeHoja + "<row r=\"2\"><c r=\"A2\"";
const std::string kDesdeA2 = "<v>5</v></c></row>" + kFinDeHoja;

INSTANTIATE_TEST_SUITE_P(
    Hostil, FlujoHostil,
    ::testing::Values(
        CasoFlujo{"TresGigasDeCeros", kInicioDeHoja, std::string(1, '\0'), "", 3'000'000'000,
                  kFinDeHoja, "XML mal formado"},
        CasoFlujo{"TresGigasDeFilasVacias", kInicioDeHoja, "<row/>", "", 500'000'000, kFinDeHoja,
                  "1048577"},
        CasoFlujo{"TresGigasDeCeldasSinReferencia", kInicioDeHoja + "<row r=\"2\">", "<c/>", "",
                  750'000'000, "</row>" + kFinDeHoja, "XFD"},
        CasoFlujo{"AtributoDeVeinteMegas", kUtf8 + kHastaA2 + " foo=\"", "y", "", 20'000'000,
                  "\">" + kDesdeA2, "sheet1.xml"},
        // A declared single-byte encoding sends the part to the other tokenizer.
        CasoFlujo{"AtributoDeVeinteMegasEnLatin1",
                  kLatin1 + kHastaA2 + " foo=\"", "y", "", 20'000'000, "\">" + kDesdeA2,
                  "sheet1.xml"},
        // That tokenizer keeps a comment whole, rescanning it with every piece.
        CasoFlujo{"ComentarioDeVeinteMegasEnLatin1", kLatin1 + kEncabezadoDeHoja + "<!--", "y", "",
                  20'000'000, "-->" + kFinDeHoja, "sheet1.xml"},
        CasoFlujo{"DiezMillonesDeNiveles", kUtf8 + kHastaA2 + ">", "<x>", "</x>", 10'000'000,
                  kDesdeA2, "sheet1.xml"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------------------
// Cell and row references in any order, repeated, or written oddly.

struct CasoReferencias {
    const char* nombre;
    std::string filas;  // sheetData content
    std::vector<std::string> columnas;
    std::vector<std::vector<ValorCelda>> esperado;
};

void PrintTo(const CasoReferencias& caso, std::ostream* os) {
    *os << caso.nombre;
}

class ReferenciaHostil : public ::testing::TestWithParam<CasoReferencias> {};

TEST_P(ReferenciaHostil, CadaCeldaQuedaEnSuSitio) {
    TempDir dir;
    const auto path = dir.file(kArchivo);
    XlsxBuilder().rows(GetParam().filas).write(path);
    expect_sheet(path, GetParam().columnas, GetParam().esperado);
}

const std::string kEncabezadoAbc =
    row_xml(1, inline_cell("A1", "A") + inline_cell("B1", "B") + inline_cell("C1", "C"));

INSTANTIATE_TEST_SUITE_P(
    Hostil, ReferenciaHostil,
    ::testing::Values(
        CasoReferencias{
            "CeldasDesordenadasEnLaFila",
            kEncabezadoAbc +
                row_xml(2, inline_cell("C2", "c") + inline_cell("A2", "a") + inline_cell("B2", "b")),
            {"A", "B", "C"},
            {{texto("a"), texto("b"), texto("c")}}},
        CasoReferencias{"ReferenciaRepetidaGanaLaUltima",
                        kEncabezadoAbc + row_xml(2, number_cell("A2", "1") + inline_cell("C2", "c") +
                                                        inline_cell("A2", "a")),
                        {"A", "B", "C"},
                        {{texto("a"), kVacio, texto("c")}}},
        CasoReferencias{"ReferenciaRepetidaEnBlancoBorraLaAnterior",
                        kEncabezadoAbc + row_xml(2, number_cell("A2", "1") + inline_cell("C2", "c") +
                                                        "<c r=\"A2\" s=\"0\"/>"),
                        {"A", "B", "C"},
                        {{kVacio, kVacio, texto("c")}}},
        CasoReferencias{"ReferenciasEnMinusculas",
                        row_xml(1, inline_cell("a1", "A") + inline_cell("c1", "C")) +
                            row_xml(2, inline_cell("b2", "b")),
                        {"A", "Unnamed: 1", "C"},
                        {{kVacio, texto("b"), kVacio}}},
        // The row element places the cell; the digits of its reference do not move it.
        CasoReferencias{"ReferenciaSinCifrasOConOtraFila",
                        kEncabezadoAbc + row_xml(2, inline_cell("B", "b") + inline_cell("C7", "c")),
                        {"A", "B", "C"},
                        {{kVacio, texto("b"), texto("c")}}},
        CasoReferencias{"FilasDesordenadas",
                        kEncabezadoAbc + row_xml(4, inline_cell("A4", "cuatro")) +
                            row_xml(2, inline_cell("A2", "dos")) +
                            row_xml(3, inline_cell("B3", "tres")),
                        {"A", "B", "C"},
                        {{texto("dos"), kVacio, kVacio},
                         {kVacio, texto("tres"), kVacio},
                         {texto("cuatro"), kVacio, kVacio}}},
        CasoReferencias{"FilaRepetidaSeUne",
                        kEncabezadoAbc + row_xml(2, inline_cell("A2", "a")) +
                            row_xml(2, inline_cell("C2", "c")),
                        {"A", "B", "C"},
                        {{texto("a"), kVacio, texto("c")}}}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

struct CasoFueraDeLimites {
    const char* nombre;
    std::string filas;
    std::string fragmento;
};

void PrintTo(const CasoFueraDeLimites& caso, std::ostream* os) {
    *os << caso.nombre;
}

class ReferenciaFueraDeLimites : public ::testing::TestWithParam<CasoFueraDeLimites> {};

TEST_P(ReferenciaFueraDeLimites, SeRechazaNombrandoLaReferencia) {
    TempDir dir;
    const auto path = dir.file(kArchivo);
    XlsxBuilder().rows(under_header(GetParam().filas)).write(path);
    expect_refused(path, {GetParam().fragmento, kArchivo});
}

INSTANTIATE_TEST_SUITE_P(
    Hostil, ReferenciaFueraDeLimites,
    ::testing::Values(
        CasoFueraDeLimites{"ColumnaXfe", row_xml(2, number_cell("XFE2", "1")), "XFD"},
        CasoFueraDeLimites{"VeinteLetras", row_xml(2, number_cell("AAAAAAAAAAAAAAAAAAAA2", "1")),
                           "XFD"},
        CasoFueraDeLimites{"SinReferenciaTrasXfd",
                           row_xml(2, "<c r=\"XFD2\" s=\"0\"/>" + number_cell("", "1")), "XFD"},
        CasoFueraDeLimites{"Fila1048577", row_xml(1048577, number_cell("A1048577", "1")),
                           "1048577"},
        CasoFueraDeLimites{"SinNumeroTrasLaUltimaFila",
                           row_xml(1048576, number_cell("A1048576", "1")) + "<row>" +
                               number_cell("", "2") + "</row>",
                           "1048577"},
        CasoFueraDeLimites{"FilaCero", row_xml(0, number_cell("A0", "1")), "fila 0"},
        CasoFueraDeLimites{"FilaNegativa", "<row r=\"-1\">" + number_cell("A1", "1") + "</row>",
                           "'-1'"},
        CasoFueraDeLimites{"FilaQueDesbordaLos64Bits",
                           "<row r=\"18446744073709551617\">" + number_cell("A2", "1") + "</row>",
                           "18446744073709551617"},
        CasoFueraDeLimites{"ReferenciaSoloCifras", row_xml(2, number_cell("12", "1")), "'12'"},
        CasoFueraDeLimites{"ReferenciaAbsoluta", row_xml(2, number_cell("$A$2", "1")), "$A$2"},
        CasoFueraDeLimites{"LetraTrasLasCifras", row_xml(2, number_cell("A2B", "1")), "A2B"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------------------
// Stored cells without a value. The width counts them in a row that stays, and only
// there; the loaded sheet holds one value per column and row, so width times rows is
// what it costs.

struct CasoCeldasVacias {
    const char* nombre;
    int fila_vacias;  // the row that holds the 5000 stored blanks B..GJH
    std::size_t ancho;
};

void PrintTo(const CasoCeldasVacias& caso, std::ostream* os) {
    *os << caso.nombre;
}

class MilesDeCeldasVacias : public ::testing::TestWithParam<CasoCeldasVacias> {};

TEST_P(MilesDeCeldasVacias, CuentanParaElAnchoSoloEnFilasQueQuedan) {
    const CasoCeldasVacias& caso = GetParam();
    std::string vacias;
    for (std::size_t c = 1; c <= 5000; ++c) {
        vacias += "<c r=\"" + column_letters(c) + std::to_string(caso.fila_vacias) + "\" s=\"1\"/>";
    }
    std::map<int, std::string> celdas{{1, inline_cell("A1", "CUO")}, {2, inline_cell("A2", "x")}};
    celdas[caso.fila_vacias] += vacias;
    std::string filas;
    for (const auto& [r, c] : celdas) filas += row_xml(r, c);
    TempDir dir;
    const auto path = dir.file(kArchivo);
    XlsxBuilder().cell_formats({4}).rows(filas).write(path);

    std::vector<std::string> columnas{"CUO"};
    std::vector<ValorCelda> fila{texto("x")};
    for (std::size_t c = 1; c < caso.ancho; ++c) {
        columnas.push_back("Unnamed: " + std::to_string(c));
        fila.push_back(kVacio);
    }
    expect_sheet(path, columnas, {fila});
}

INSTANTIATE_TEST_SUITE_P(Hostil, MilesDeCeldasVacias,
                         ::testing::Values(CasoCeldasVacias{"EnElEncabezado", 1, 5001},
                                           CasoCeldasVacias{"EnUnaFilaDeDatos", 2, 5001},
                                           CasoCeldasVacias{"DebajoDeLaUltimaFila", 3, 1}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// Checks a load whose sheet is too large to compare cell by cell: the default chunk and
// one byte at a time, through `check`, and contar_filas both ways.
void check_both_ways(const fs::path& path, std::size_t filas,
                     const std::function<void(const Hoja&)>& check) {
    for (const ReadOptions opciones : {ReadOptions{}, ReadOptions{1}}) {
        SCOPED_TRACE("bloque de " + std::to_string(opciones.chunk_size));
        check(leer_hoja(path.string(), {}, opciones));
        EXPECT_EQ(contar_filas(path.string(), opciones), filas);
    }
}

TEST(LibroHostil, UltimaFilaDeExcel) {
    TempDir dir;
    const auto path = dir.file(kArchivo);
    XlsxBuilder().rows(under_header(row_xml(1048576, number_cell("A1048576", "7")))).write(path);
    check_both_ways(path, 1048575, [](const Hoja& hoja) {
        EXPECT_EQ(hoja.columnas(), std::vector<std::string>{"CUO"});
        ASSERT_EQ(hoja.num_filas(), 1048575u);
        EXPECT_EQ(describe(hoja.celda(0, 0)), "vacio");
        EXPECT_EQ(describe(hoja.celda(1048574, 0)), describe(real(7)));
    });
}

TEST(LibroHostil, UltimaColumnaDeExcel) {
    TempDir dir;
    const auto path = dir.file(kArchivo);
    XlsxBuilder().rows(under_header(row_xml(2, inline_cell("XFD2", "fin")))).write(path);
    check_both_ways(path, 1, [](const Hoja& hoja) {
        ASSERT_EQ(hoja.num_columnas(), 16384u);
        EXPECT_EQ(hoja.columnas().back(), "Unnamed: 16383");
        ASSERT_EQ(hoja.num_filas(), 1u);
        EXPECT_EQ(describe(hoja.celda(0, 16383)), describe(texto("fin")));
        EXPECT_EQ(describe(hoja.celda(0, 8000)), "vacio");
    });
}

// Two cells, a blank one at XFD1 and a number at A1048576, make a sheet of 16384 columns
// by 1048575 rows. Stored cell by cell that is 17 billion values, some 150 GB; the sheet
// has to cost what its stored cells cost.
TEST(LibroHostil, HojaDispersaDeTodoElAnchoYTodoElAlto) {
    TempDir dir;
    const auto path = dir.file(kArchivo);
    XlsxBuilder()
        .cell_formats({4})
        .rows(row_xml(1, inline_cell("A1", "CUO") + "<c r=\"XFD1\" s=\"1\"/>") +
              row_xml(1048576, number_cell("A1048576", "1")))
        .write(path);
    check_both_ways(path, 1048575, [](const Hoja& hoja) {
        ASSERT_EQ(hoja.num_columnas(), 16384u);
        EXPECT_EQ(hoja.columnas().back(), "Unnamed: 16383");
        ASSERT_EQ(hoja.num_filas(), 1048575u);
        EXPECT_EQ(describe(hoja.celda(1048574, 0)), describe(real(1)));
        EXPECT_EQ(describe(hoja.celda(0, 0)), "vacio");
        EXPECT_EQ(describe(hoja.celda(0, 16383)), "vacio");
        EXPECT_EQ(describe(hoja.celda(524288, 8192)), "vacio");
        EXPECT_EQ(describe(hoja.celda(1048574, 16383)), "vacio");
    });
}

// ---------------------------------------------------------------------------------------
// Relationships that lead out of the package, or to nothing in it.

struct CasoRelacion {
    const char* nombre;
    std::string relaciones;  // the workbook's relationships besides styles and strings
    std::string fragmento;
};

void PrintTo(const CasoRelacion& caso, std::ostream* os) {
    *os << caso.nombre;
}

class RelacionHostil : public ::testing::TestWithParam<CasoRelacion> {};

TEST_P(RelacionHostil, EsErrorDeLectura) {
    TempDir dir;
    const auto path = dir.file(kArchivo);
    XlsxBuilder()
        .rows(under_header(row_xml(2, inline_cell("A2", "x"))))
        .shared_strings({"<t>CUO</t>"})
        .part("xl/_rels/workbook.xml.rels", workbook_rels(GetParam().relaciones))
        .write(path);
    expect_refused(path, {GetParam().fragmento, kArchivo});
}

const std::string kExterno = " TargetMode=\"External\"";

INSTANTIATE_TEST_SUITE_P(
    Hostil, RelacionHostil,
    ::testing::Values(
        CasoRelacion{"SubeFueraDelPaquete", worksheet_relationship("../../etc/passwd"),
                     "fuera del libro"},
        CasoRelacion{"SubeConBarrasInvertidas",
                     worksheet_relationship("..\\..\\..\\etc\\passwd"), "fuera del libro"},
        CasoRelacion{"SubeDesdeDentro",
                     worksheet_relationship("worksheets/../../../etc/passwd"), "fuera del libro"},
        // Absolute targets start at the package's root, never at the file system's.
        CasoRelacion{"RutaAbsoluta", worksheet_relationship("/etc/passwd"), "'etc/passwd'"},
        CasoRelacion{"UnidadDeWindows", worksheet_relationship("C:\\Windows\\win.ini"),
                     "win.ini"},
        CasoRelacion{"ExternaConNombreDeParte",
                     worksheet_relationship("worksheets/sheet1.xml", kExterno), "fuera del libro"},
        CasoRelacion{"ExternaAUnArchivo", worksheet_relationship("file:///etc/passwd", kExterno),
                     "fuera del libro"},
        CasoRelacion{"ParteInexistente", worksheet_relationship("worksheets/sheet9.xml"),
                     "sheet9.xml"},
        CasoRelacion{"CadenasFueraDelPaquete",
                     worksheet_relationship("worksheets/sheet1.xml") +
                         "<Relationship Id=\"rId0\" Type=\"" + kRelTipos +
                         "sharedStrings\" Target=\"../../etc/passwd\"/>",
                     "fuera del libro"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// Workbooks without a single worksheet to read.

struct CasoSinHoja {
    const char* nombre;
    std::function<void(XlsxBuilder&)> preparar;
    std::string fragmento;
};

void PrintTo(const CasoSinHoja& caso, std::ostream* os) {
    *os << caso.nombre;
}

class SinHojaDeCalculo : public ::testing::TestWithParam<CasoSinHoja> {};

TEST_P(SinHojaDeCalculo, EsErrorDeLectura) {
    TempDir dir;
    const auto path = dir.file(kArchivo);
    XlsxBuilder libro;
    GetParam().preparar(libro);
    libro.write(path);
    expect_refused(path, {GetParam().fragmento, kArchivo});
}

const std::string kHojaDeGrafico =
    "<?xml version=\"1.0\"?>\n<chartsheet " + kNs + " " + kNsR +
    "><sheetViews><sheetView workbookViewId=\"0\"/></sheetViews></chartsheet>";

INSTANTIATE_TEST_SUITE_P(
    Hostil, SinHojaDeCalculo,
    ::testing::Values(
        CasoSinHoja{"SoloUnaHojaDeGrafico",
                    [](XlsxBuilder& libro) {
                        libro.sheets({Sheet{"Grafico", "chartsheets/sheet1.xml", kHojaDeGrafico,
                                            XlsxBuilder::SheetKind::chartsheet, "", ""}});
                    },
                    "ninguna hoja de cálculo"},
        CasoSinHoja{"ListaDeHojasVacia",
                    [](XlsxBuilder& libro) {
                        libro.part("xl/workbook.xml",
                                   "<workbook " + kNs + " " + kNsR + "><sheets/></workbook>");
                    },
                    "ninguna hoja de cálculo"},
        CasoSinHoja{"SinListaDeHojas",
                    [](XlsxBuilder& libro) {
                        libro.part("xl/workbook.xml", "<workbook " + kNs + "/>");
                    },
                    "ninguna hoja de cálculo"},
        CasoSinHoja{"HojaSinRelacion",
                    [](XlsxBuilder& libro) {
                        libro.part("xl/workbook.xml",
                                   "<workbook " + kNs + " " + kNsR +
                                       "><sheets><sheet name=\"H\" sheetId=\"1\" r:id=\"rId7\"/>"
                                       "</sheets></workbook>");
                    },
                    "rId7"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// Worksheets that hold nothing a loader should read.

class HojaSinCeldas : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(HojaSinCeldas, NoTieneColumnasNiFilas) {
    TempDir dir;
    const auto path = dir.file(kArchivo);
    XlsxBuilder().part(kHoja, GetParam().texto).write(path);
    expect_sheet(path, {}, {});
}

INSTANTIATE_TEST_SUITE_P(
    Hostil, HojaSinCeldas,
    ::testing::Values(
        CasoTexto{
            "SinSheetData", "<worksheet " + kNs + "><dimension ref=\"A1:C9\"/></worksheet>"},
        CasoTexto{
            "SoloComentariosEInstrucciones",
            worksheet_with("", "<!-- <row r=\"1\"><c r=\"A1\"><v>1</v></c></row> --><?pi x?>")},
        CasoTexto{
            "SoloElementosDesconocidos",
            worksheet_with("", "<fila r=\"1\"><celda r=\"A1\"><v>1</v></celda></fila>")},
        CasoTexto{
            "CeldasFueraDeSheetData",
            "<worksheet " + kNs + "><row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>CUO</t></is>"
                                  "</c></row><sheetData/><row r=\"2\"><c r=\"A2\"><v>1</v></c>"
                                  "</row></worksheet>"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------------------
// Unknown elements nested 100,000 deep. No workbook part nests more than a few dozen
// levels, and every open element costs the tokenizer memory, so depth has a bound; the
// fixtures are small enough to feed one byte at a time as well.

constexpr std::size_t kNiveles = 100000;

// Built inside each test: a parameter holds only its recipe, so listing the tests stays
// instant.
std::string anidado() {
    return repeated("<x>", kNiveles) + repeated("</x>", kNiveles);
}

struct CasoAnidado {
    const char* nombre;
    std::string (*filas)();
    std::vector<std::string> (*cadenas)();
    const char* parte;  // the part the description names
};

void PrintTo(const CasoAnidado& caso, std::ostream* os) {
    *os << caso.nombre;
}

class AnidamientoProfundo : public ::testing::TestWithParam<CasoAnidado> {};

TEST_P(AnidamientoProfundo, SeRechazaNombrandoLaParte) {
    TempDir dir;
    const auto path = dir.file(kArchivo);
    XlsxBuilder libro;
    libro.rows(GetParam().filas());
    if (GetParam().cadenas != nullptr) libro.shared_strings(GetParam().cadenas());
    libro.write(path);
    expect_refused(path, {GetParam().parte, kArchivo});
}

INSTANTIATE_TEST_SUITE_P(
    Hostil, AnidamientoProfundo,
    ::testing::Values(
        CasoAnidado{"DentroDeUnaCelda",
                    [] {
                        return under_header(
                            row_xml(2, "<c r=\"A2\">" + anidado() + "<v>5</v></c>"));
                    },
                    nullptr, "sheet1.xml"},
        CasoAnidado{"EntreFilas",
                    [] {
                        return row_xml(1, inline_cell("A1", "CUO")) + anidado() +
                               row_xml(2, number_cell("A2", "5"));
                    },
                    nullptr, "sheet1.xml"},
        CasoAnidado{
            "DentroDeUnaCadenaCompartida",
            [] { return row_xml(1, shared_cell("A1", 0)) + row_xml(2, number_cell("A2", "5")); },
            [] { return std::vector<std::string>{"<t>CUO</t>" + anidado()}; },
            "sharedStrings.xml"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------------------
// Values of ten megabytes, in a tag or in a cell's text, are refused with a description
// that quotes no more than a message can show. Fed in the default chunk only: one byte
// at a time, a tokenizer that rescans an unfinished tag would take hours.

std::string diez_megas() {
    return std::string(10 * 1000 * 1000, '7');
}

struct CasoValorEnorme {
    const char* nombre;
    std::string (*filas)();
    const char* fragmento;
};

void PrintTo(const CasoValorEnorme& caso, std::ostream* os) {
    *os << caso.nombre;
}

class ValorEnorme : public ::testing::TestWithParam<CasoValorEnorme> {};

TEST_P(ValorEnorme, SeRechazaConUnaDescripcionCorta) {
    TempDir dir;
    const auto path = dir.file(kArchivo);
    XlsxBuilder()
        .shared_strings({"<t>CUO</t>"})
        .rows(row_xml(1, shared_cell("A1", 0)) + GetParam().filas())
        .write(path);
    const auto fallo = failure_whole(path);
    ASSERT_TRUE(fallo.has_value());
    expect_failure(*fallo, TipoFallo::error_lectura, {GetParam().fragmento, kArchivo});
    EXPECT_LT(fallo->descripcion().size(), kDescripcionRazonable) << head(fallo->descripcion());
}

INSTANTIATE_TEST_SUITE_P(
    Hostil, ValorEnorme,
    ::testing::Values(
        CasoValorEnorme{"ReferenciaDeCeldaEnUnaEtiqueta",
                        [] { return row_xml(2, "<c r=\"A" + diez_megas() + "\"><v>5</v></c>"); },
                        "sheet1.xml"},
        // Refused as a tag too long or as a row number that is none: either way the
        // description stays short.
        CasoValorEnorme{"NumeroDeFila",
                        [] {
                            return "<row r=\"" + diez_megas() + "\">" + number_cell("", "5") +
                                   "</row>";
                        },
                        kArchivo},
        CasoValorEnorme{
            "IndiceCompartido",
            [] { return row_xml(2, "<c r=\"A2\" t=\"s\"><v>" + diez_megas() + "</v></c>"); },
            "texto compartido"},
        CasoValorEnorme{"Numero", [] { return row_xml(2, number_cell("A2", diez_megas())); },
                        "número no válido"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// 16 MiB in one shared string, 500 times what Excel lets a cell hold, arriving in many
// pieces of character data.
TEST(LibroHostil, CadenaCompartidaDeDieciseisMegas) {
    const std::string largo = repeated("abcdefghijklmnop", 1 << 20);
    TempDir dir;
    const auto path = dir.file(kArchivo);
    XlsxBuilder()
        .shared_strings({"<t>CUO</t>", "<t>" + largo + "</t>"})
        .rows(row_xml(1, shared_cell("A1", 0)) + row_xml(2, shared_cell("A2", 1)))
        .write(path);
    const Hoja hoja = leer_hoja(path.string(), {});
    EXPECT_EQ(hoja.columnas(), std::vector<std::string>{"CUO"});
    ASSERT_EQ(hoja.num_filas(), 1u);
    const ValorCelda v = hoja.celda(0, 0);
    ASSERT_TRUE(v.es(ValorCelda::Tipo::texto)) << describe(v).substr(0, 100);
    EXPECT_EQ(v.como_texto().size(), largo.size());
    EXPECT_TRUE(v.como_texto() == largo);
    EXPECT_EQ(contar_filas(path.string()), 1u);
}

// ---------------------------------------------------------------------------------------
// Text that is not well-formed XML text: bytes that are not UTF-8, and references to
// characters XML 1.0 does not allow.

class TextoMalFormado : public ::testing::TestWithParam<CasoTexto> {};

TEST_P(TextoMalFormado, SeRechazaNombrandoLaParte) {
    TempDir dir;
    const auto path = dir.file(kArchivo);
    XlsxBuilder()
        .shared_strings({"<t>CUO</t>", "<t>a" + GetParam().texto + "b</t>"})
        .rows(row_xml(1, shared_cell("A1", 0)) + row_xml(2, shared_cell("A2", 1)))
        .write(path);
    expect_refused(path, {"sharedStrings.xml", "XML mal formado", kArchivo});
}

INSTANTIATE_TEST_SUITE_P(
    Hostil, TextoMalFormado,
    ::testing::Values(
        CasoTexto{"ByteDeContinuacionSuelto", "\x80"},
        CasoTexto{"FormaLargaDeUnaBarra", "\xC0\xAF"},
        CasoTexto{"MitadDeUnParSustituto", "\xED\xA0\x80"},
        CasoTexto{"MasAllaDeU10FFFF", "\xF4\x90\x80\x80"},
        CasoTexto{"ByteFF", "\xFF"},
        CasoTexto{"SecuenciaCortada", "\xE2\x82"},
        CasoTexto{"ReferenciaAControlUno", "&#1;"},
        CasoTexto{"ReferenciaANulo", "&#0;"},
        CasoTexto{"ReferenciaANoCaracter", "&#xFFFE;"},
        CasoTexto{"ReferenciaASustituto", "&#xD800;"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// What a writer may legitimately do instead: Excel's own escape for a control character,
// and a declared single-byte encoding.
TEST(LibroHostil, CaracterDeControlEscapadoYCodificacionDeclarada) {
    TempDir dir;
    const auto path = dir.file(kArchivo);
    XlsxBuilder()
        .shared_strings({"<t>CUO</t>", "<t>a_x0001_b</t>"})
        .part("xl/sharedStrings.xml",
              "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<sst " + kNs +
                  "><si><t>CUO</t></si><si><t>a_x0001_b</t></si><si><t>caf\xE9</t></si></sst>")
        .rows(row_xml(1, shared_cell("A1", 0)) +
              row_xml(2, shared_cell("A2", 1) + shared_cell("B2", 2)))
        .write(path);
    expect_sheet(path, {"CUO", "Unnamed: 1"},
                 {{texto(std::string_view("a\x01" "b", 3)), texto("caf\xC3\xA9")}});
}

}  // namespace
}  // namespace kestravo
