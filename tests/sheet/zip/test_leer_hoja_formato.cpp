// leer_hoja and contar_filas: recognising a workbook by its content, and the failures of
// files that are not one, cannot be opened, or are damaged.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "sheet/base/fallo.h"
#include "sheet/leer_hoja.h"
#include "support/load_both_ways.h"
#include "support/temp_dir.h"
#include "support/xlsx_builder.h"

namespace kestravo {
namespace {

using test::failure_both_ways;
using test::load_both_ways;
using test::TempDir;
using test::XlsxBuilder;

// Opening the stream this way drops what the file held before, which the tests that rewrite a
// package with altered bytes rely on. Binary mode keeps line ends as given, and the stream closes
// on return, so the bytes are flushed before the file is loaded.
void write_bytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A failure must carry a description that names the file it is about.
void expect_failure(const std::filesystem::path& path, TipoFallo tipo, const std::string& names) {
    const auto fallo = failure_both_ways(path);
    // Stops here when there is no failure, since the next lines dereference fallo. An ASSERT
    // leaves only this helper; the calling test goes on, marked as failed.
    ASSERT_TRUE(fallo.has_value());
    EXPECT_EQ(fallo->tipo(), tipo) << fallo->descripcion();
    EXPECT_NE(fallo->descripcion().find(names), std::string::npos)
        << "la descripción no nombra '" << names << "': " << fallo->descripcion();
}

// ---------------------------------------------------------------------------------------
// Files recognised, or not, by their first bytes.

struct CasoBytes {
    // Becomes the last part of the test's name, so it must be unique in its table and made of
    // ASCII letters and digits.
    const char* nombre;
    const char* archivo;
    // A std::string and not a char pointer, because several cases hold zero bytes that would end a
    // C string early.
    std::string bytes;
    TipoFallo tipo;
};

// GoogleTest finds this overload through the argument's namespace and uses it to print the
// parameter, so a failing case shows its name in place of the raw bytes of the struct.
void PrintTo(const CasoBytes& caso, std::ostream* os) {
    *os << caso.nombre;
}

class ArchivoQueNoEsLibro : public ::testing::TestWithParam<CasoBytes> {};

// The file name serves twice: it is the name written to disk and the text that the failure's
// description must contain.
TEST_P(ArchivoQueNoEsLibro, FallaSegunSusPrimerosBytes) {
    const CasoBytes& caso = GetParam();
    TempDir dir;
    const auto path = dir.file(caso.archivo);
    write_bytes(path, caso.bytes);
    expect_failure(path, caso.tipo, caso.archivo);
}

// 8 signature bytes and 504 zeros make 512 bytes, just enough to start like a compound file with
// nothing usable behind it.
const std::string kCompoundFile =
    std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0');

// The expected kind separates two situations. Content with no known signature gives
// valor_invalido, as does "PK\x03", which has 3 of the 4 signature bytes; content that starts like
// a spreadsheet or package but cannot be read gives error_lectura. Strings with zero bytes pass
// their length, since the constructor would otherwise stop at the first zero. The last case joins
// its text with + because in a single literal the "e" of "esto" would be taken as another hex
// digit of \x04.
INSTANTIATE_TEST_SUITE_P(
    Formatos, ArchivoQueNoEsLibro,
    ::testing::Values(
        CasoBytes{"ArchivoVacio", "vacio.xlsx", "", TipoFallo::valor_invalido},
        CasoBytes{"TextoConNombreDeLibro", "datos.xlsx", "RUC;PERIODO\n20123456789;202401\n",
                  TipoFallo::valor_invalido},
        CasoBytes{"XmlDeHojaDeCalculo2003", "hoja_xml.xlsx",
                  "<?xml version=\"1.0\"?><Workbook "
                  "xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\"/>",
                  TipoFallo::valor_invalido},
        CasoBytes{"FirmaZipIncompleta", "firma_corta.xlsx", "PK\x03", TipoFallo::valor_invalido},
        // An empty ZIP archive starts with the end-of-directory record, not a local file.
        CasoBytes{"ZipVacio", "zip_vacio.xlsx",
                  std::string("PK\x05\x06", 4) + std::string(18, '\0'), TipoFallo::valor_invalido},
        CasoBytes{"ArchivoCompuesto", "heredado.xls", kCompoundFile, TipoFallo::error_lectura},
        CasoBytes{"ArchivoCompuestoConNombreXlsx", "protegido.xlsx", kCompoundFile,
                  TipoFallo::error_lectura},
        CasoBytes{"HojaAntiguaBiff2", "biff2.xls",
                  std::string("\x09\x00\x04\x00\x07\x00\x10\x00", 8) + std::string(32, '\0'),
                  TipoFallo::error_lectura},
        CasoBytes{"HojaAntiguaBiff3", "biff3.xls",
                  std::string("\x09\x02\x06\x00\x00\x00\x10\x00", 8) + std::string(32, '\0'),
                  TipoFallo::error_lectura},
        CasoBytes{"HojaAntiguaBiff4", "biff4.xls",
                  std::string("\x09\x04\x06\x00\x00\x00\x10\x00", 8) + std::string(32, '\0'),
                  TipoFallo::error_lectura},
        CasoBytes{"FirmaZipSinArchivo", "zip_cortado.xlsx",
                  std::string("PK\x03\x04", 4) + "esto no es un zip", TipoFallo::error_lectura}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------------------
// ZIP packages that hold no Office Open XML workbook.

struct CasoPaquete {
    const char* nombre;
    // Part name to content. The names are keys, so a package in this table cannot hold the same
    // part twice.
    std::map<std::string, std::string> partes;
};

void PrintTo(const CasoPaquete& caso, std::ostream* os) {
    *os << caso.nombre;
}

class PaqueteSinLibro : public ::testing::TestWithParam<CasoPaquete> {};

TEST_P(PaqueteSinLibro, EsErrorDeLectura) {
    TempDir dir;
    const auto path = dir.file("paquete.xlsx");
    test::write_zip(path, GetParam().partes);
    expect_failure(path, TipoFallo::error_lectura, "paquete.xlsx");
}

// All three are written as real ZIP archives, so the signature alone does not settle the result:
// the refusal has to come from the parts inside. The binary parts pass a length of 3 because they
// end in a zero byte, and without it only 2 bytes would be kept.
INSTANTIATE_TEST_SUITE_P(
    Formatos, PaqueteSinLibro,
    ::testing::Values(CasoPaquete{"ZipCualquiera", {{"leeme.txt", "hola"}}},
                      CasoPaquete{"LibroBinario",
                                  {{"[Content_Types].xml", "<Types/>"},
                                   {"xl/workbook.bin", std::string("\x83\x01\x00", 3)},
                                   {"xl/worksheets/sheet1.bin", std::string("\x81\x01\x00", 3)}}},
                      CasoPaquete{"DocumentoOpenDocument",
                                  {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                                   {"content.xml",
                                    "<office:document-content "
                                    "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:"
                                    "office:1.0\"/>"},
                                   {"META-INF/manifest.xml", "<manifest/>"}}}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------------------
// A workbook is read whatever its name says.

class LibroConCualquierNombre : public ::testing::TestWithParam<const char*> {};

TEST_P(LibroConCualquierNombre, SeLeeNormalmente) {
    TempDir dir;
    const auto path = dir.file(GetParam());
    // The first row supplies the column names, so the sheet is expected to have two columns and a
    // single data row.
    test::write_workbook(path, {{"RUC", "MONTO"}, {"20123456789", 10.5}});
    const Hoja hoja = load_both_ways(path);
    EXPECT_EQ(hoja.columnas(), (std::vector<std::string>{"RUC", "MONTO"}));
    // The RUC is given as a string and expected back as an integer, while 10.5 stays a real.
    // Comparing descriptions of the rows makes a mismatch readable in the test output.
    EXPECT_EQ(test::describe_rows(hoja),
              test::describe_rows({{ValorCelda::entero(20123456789), ValorCelda::real(10.5)}}));
}

INSTANTIATE_TEST_SUITE_P(Formatos, LibroConCualquierNombre,
                         ::testing::Values("datos.xls", "datos", "DATOS.XLSX",
                                           "Año 2024 – ventas ñ.xlsx"),
                         [](const auto& caso) {
                             // These file names contain dots, spaces and accents, which a test
                             // name cannot hold, so each gets a label by hand. The copy into
                             // std::string makes == compare text and not pointers. A new value
                             // without its own line would fall to the last label and clash with
                             // the one already there.
                             const std::string nombre = caso.param;
                             if (nombre == "datos.xls") return std::string("ExtensionXls");
                             if (nombre == "datos") return std::string("SinExtension");
                             if (nombre == "DATOS.XLSX") return std::string("ExtensionMayuscula");
                             return std::string("NombreNoAscii");
                         });

TEST(LeerHojaPaquete, NombresDePartesConBarraInvertidaYMayusculas) {
    TempDir dir;
    const auto path = dir.file("barras_invertidas.xlsx");
    std::map<std::string, std::string> partes;
    for (const auto& [original, bytes] :
         XlsxBuilder().rows(test::row_xml(1, test::inline_cell("A1", "CUO"))).parts()) {
        std::string nombre = original;
        // The prefix test looks for "xl/", so it has to run before the separators change. Only two
        // characters are replaced: "xl/workbook.xml" becomes "XL/workbook.xml" here and
        // "XL\workbook.xml" on the next line. Names outside that folder keep their case.
        if (nombre.rfind("xl/", 0) == 0) nombre.replace(0, 2, "XL");
        std::replace(nombre.begin(), nombre.end(), '/', '\\');
        partes[nombre] = bytes;
    }
    // Proves that the renaming took effect; if it had matched nothing, the test would pass with
    // ordinary part names and show nothing.
    ASSERT_TRUE(partes.count("XL\\workbook.xml"));
    test::write_zip(path, partes);
    EXPECT_EQ(load_both_ways(path).columnas(), std::vector<std::string>{"CUO"});
}

// ---------------------------------------------------------------------------------------
// Paths that cannot be opened.

TEST(LeerHojaRuta, InexistenteEsArchivoNoEncontrado) {
    TempDir dir;
    expect_failure(dir.file("no_existe.xlsx"), TipoFallo::archivo_no_encontrado, "no_existe.xlsx");
    // Here the parent folder is missing too, and the result must be the same kind as for a missing
    // file in an existing folder.
    expect_failure(dir.file("sin_carpeta") / "libro.xlsx", TipoFallo::archivo_no_encontrado,
                   "libro.xlsx");
}

TEST(LeerHojaRuta, CarpetaEsErrorDeLectura) {
    TempDir dir;
    // The path exists, so this must not be reported as archivo_no_encontrado, even though there is
    // no file content to read.
    std::filesystem::create_directory(dir.file("carpeta.xlsx"));
    expect_failure(dir.file("carpeta.xlsx"), TipoFallo::error_lectura, "carpeta.xlsx");
}

// ---------------------------------------------------------------------------------------
// Damaged packages.

TEST(LeerHojaPaqueteDanado, ZipTruncadoEsErrorDeLectura) {
    TempDir dir;
    const auto path = dir.file("truncado.xlsx");
    std::vector<std::vector<test::Cell>> filas{{"RUC", "MONTO"}};
    // Adds 200 rows under the header. The amounts run from 0.5 to 199.5 and the RUC ends in a
    // digit from 0 to 9, so the rows differ and the file is not trivially small.
    for (int i = 0; i < 200; ++i) filas.push_back({"2012345678" + std::to_string(i % 10), i + 0.5});
    test::write_workbook(path, filas);
    const std::string bytes = read_bytes(path);
    // The first half keeps the local file signature, so the file still looks like a ZIP, but the
    // central directory, which a ZIP holds at its end, is lost. The bytes were read in full before
    // the same path is overwritten.
    write_bytes(path, bytes.substr(0, bytes.size() / 2));
    expect_failure(path, TipoFallo::error_lectura, "truncado.xlsx");
}

TEST(LeerHojaPaqueteDanado, ContenidoQueNoCoincideConSuCrcEsErrorDeLectura) {
    TempDir dir;
    const auto path = dir.file("crc_erroneo.xlsx");
    auto partes = XlsxBuilder()
                      .rows(test::row_xml(1, test::inline_cell("A1", "CUO")) +
                            test::row_xml(2, test::inline_cell("A2", "marca-hola")))
                      .parts();
    // Storing matters for the search below as well: in compressed data the marker text would not
    // normally appear as such.
    test::write_zip(path, partes, /*store=*/true);
    // The part is stored uncompressed, so one changed byte keeps the XML well formed and
    // only the checksum tells.
    std::string bytes = read_bytes(path);
    const auto at = bytes.find("marca-hola");
    // Without this stop, a marker that is not found would leave at as npos and the write below
    // would fall outside the string.
    ASSERT_NE(at, std::string::npos);
    // Offset 7 is the "o" of "hola", so the cell becomes "marca-hela". The length is unchanged,
    // which keeps the sizes and offsets recorded in the archive valid.
    bytes[at + 7] = 'e';
    write_bytes(path, bytes);
    const auto fallo = failure_both_ways(path);
    ASSERT_TRUE(fallo.has_value());
    EXPECT_EQ(fallo->tipo(), TipoFallo::error_lectura) << fallo->descripcion();
    EXPECT_FALSE(fallo->descripcion().empty());
}

struct CasoParteFaltante {
    const char* nombre;
    // Full name of the part inside the package, as the builder's without() receives it.
    const char* parte;
    const char* nombrada;  // what the description names
};

void PrintTo(const CasoParteFaltante& caso, std::ostream* os) {
    *os << caso.nombre;
}

class ParteFaltante : public ::testing::TestWithParam<CasoParteFaltante> {};

// Builds a one-cell workbook, leaves out a single part and expects the description to point to
// that part, not just to the workbook file.
TEST_P(ParteFaltante, EsErrorDeLectura) {
    TempDir dir;
    const auto path = dir.file("parte_faltante.xlsx");
    XlsxBuilder()
        .rows(test::row_xml(1, test::inline_cell("A1", "CUO")))
        .without(GetParam().parte)
        .write(path);
    const auto fallo = failure_both_ways(path);
    ASSERT_TRUE(fallo.has_value());
    EXPECT_EQ(fallo->tipo(), TipoFallo::error_lectura) << fallo->descripcion();
    EXPECT_NE(fallo->descripcion().find(GetParam().nombrada), std::string::npos)
        << fallo->descripcion();
}

INSTANTIATE_TEST_SUITE_P(
    PaqueteDanado, ParteFaltante,
    ::testing::Values(CasoParteFaltante{"HojaReferidaAusente", "xl/worksheets/sheet1.xml",
                                        "sheet1.xml"},
                      CasoParteFaltante{"RelacionesDelLibroAusentes", "xl/_rels/workbook.xml.rels",
                                        "workbook.xml.rels"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------------------
// XML that is malformed, or declares a document type, is refused wherever it appears; an
// entity is never expanded.

struct CasoXml {
    const char* nombre;
    const char* parte;
    std::string xml;
};

void PrintTo(const CasoXml& caso, std::ostream* os) {
    *os << caso.nombre;
}

class XmlRechazado : public ::testing::TestWithParam<CasoXml> {};

TEST_P(XmlRechazado, EsErrorDeLecturaQueNombraLaParte) {
    const CasoXml& caso = GetParam();
    TempDir dir;
    const auto path = dir.file("xml_rechazado.xlsx");
    // A1 refers to entry 0 of a table with one entry, a valid reference, so the failure has to
    // come from the part that the case supplies.
    XlsxBuilder()
        .rows(test::row_xml(1, test::shared_cell("A1", 0)))
        .shared_strings({"<t>CUO</t>"})
        .part(caso.parte, caso.xml)
        .write(path);
    const auto fallo = failure_both_ways(path);
    ASSERT_TRUE(fallo.has_value());
    EXPECT_EQ(fallo->tipo(), TipoFallo::error_lectura) << fallo->descripcion();
    const std::string parte = caso.parte;
    // Keeps what follows the last slash: in "xl/worksheets/sheet1.xml" it is at 13, so the result
    // is "sheet1.xml". For a name without a slash, npos + 1 wraps to 0 and the whole name is kept.
    const std::string base = parte.substr(parte.rfind('/') + 1);
    EXPECT_NE(fallo->descripcion().find(base), std::string::npos) << fallo->descripcion();
}

// Has no leading space, so the text before it must end in one. Being a std::string, it also lets +
// join the literals on either side.
const std::string kMain = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";

// Each entity from b to g repeats the one before it ten times, so &g; stands for 10^6 copies of a,
// though the text itself is short. It uses kMain, which must stay defined above it, because
// globals in one source file are initialised in order of definition.
const std::string kLaughs =
    "<?xml version=\"1.0\"?>\n<!DOCTYPE sst [\n<!ENTITY a \"jajajajajajajajajaja\">\n"
    "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n<!ENTITY c "
    "\"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
    "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n<!ENTITY e "
    "\"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
    "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n<!ENTITY g "
    "\"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">\n"
    "]>\n<sst " +
    kMain + "><si><t>&g;</t></si></sst>";

// The malformed cases differ in where they break: HojaMalFormada closes the row with its cell
// still open, while HojaCortada closes the cell and then simply ends. The DTD cases are otherwise
// well formed, so the declaration itself must cause the refusal; DtdEnElLibro declares no entity
// at all and is still refused.
INSTANTIATE_TEST_SUITE_P(
    XmlDanado, XmlRechazado,
    ::testing::Values(
        CasoXml{"HojaMalFormada", "xl/worksheets/sheet1.xml",
                "<worksheet " + kMain +
                    "><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></row>"
                    "</sheetData></worksheet>"},
        CasoXml{
            "HojaCortada", "xl/worksheets/sheet1.xml",
            "<worksheet " + kMain + "><sheetData><row r=\"1\"><c r=\"A1\" t=\"s\"><v>0</v></c>"},
        CasoXml{"CadenasMalFormadas", "xl/sharedStrings.xml",
                "<sst " + kMain + "><si><t>CUO</si></sst>"},
        CasoXml{"LibroMalFormado", "xl/workbook.xml", "<workbook " + kMain + "><sheets>"},
        CasoXml{"EstilosMalFormados", "xl/styles.xml", "<styleSheet " + kMain + "><cellXfs>"},
        CasoXml{"DtdEnLaHoja", "xl/worksheets/sheet1.xml",
                "<?xml version=\"1.0\"?>\n<!DOCTYPE worksheet [<!ENTITY ruc \"20123456789\">]>\n"
                "<worksheet " +
                    kMain +
                    "><sheetData><row r=\"1\"><c r=\"A1\" t=\"inlineStr\">"
                    "<is><t>&ruc;</t></is></c></row></sheetData></worksheet>"},
        CasoXml{"DtdExternoEnLaHoja", "xl/worksheets/sheet1.xml",
                "<?xml version=\"1.0\"?>\n<!DOCTYPE worksheet SYSTEM \"file:///etc/hostname\">\n"
                "<worksheet " +
                    kMain + "><sheetData/></worksheet>"},
        CasoXml{"EntidadesAnidadasEnCadenas", "xl/sharedStrings.xml", kLaughs},
        CasoXml{
            "DtdEnElLibro", "xl/workbook.xml",
            "<?xml version=\"1.0\"?>\n<!DOCTYPE workbook>\n<workbook " + kMain +
                " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                "<sheets><sheet name=\"Hoja1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------------------
// A shared-string cell must name an entry of the table.

struct CasoIndice {
    const char* nombre;
    // XML of the whole cell, placed alone in row 2 under the header.
    std::string celda;
    // Says whether the package gets a table of two strings, whose valid indexes are 0 and 1.
    bool con_tabla;
};

void PrintTo(const CasoIndice& caso, std::ostream* os) {
    *os << caso.nombre;
}

class IndiceDeCadenaInvalido : public ::testing::TestWithParam<CasoIndice> {};

TEST_P(IndiceDeCadenaInvalido, EsErrorDeLectura) {
    TempDir dir;
    const auto path = dir.file("indice_invalido.xlsx");
    XlsxBuilder libro;
    // The header is an inline string, so it does not depend on the table and the cell in row 2 is
    // the one with a bad reference.
    libro.rows(test::row_xml(1, test::inline_cell("A1", "CUO")) +
               test::row_xml(2, GetParam().celda));
    if (GetParam().con_tabla) libro.shared_strings({"<t>uno</t>", "<t>dos</t>"});
    libro.write(path);
    const auto fallo = failure_both_ways(path);
    ASSERT_TRUE(fallo.has_value());
    EXPECT_EQ(fallo->tipo(), TipoFallo::error_lectura) << fallo->descripcion();
    EXPECT_FALSE(fallo->descripcion().empty());
}

// With two entries, index 2 is the first one past the end. "uno" is also the text of entry 0, so
// the case shows that a value is not looked up by its text. Index 0 would be valid in any table
// that has entries, and fails here because no table is added.
INSTANTIATE_TEST_SUITE_P(
    PaqueteDanado, IndiceDeCadenaInvalido,
    ::testing::Values(CasoIndice{"IgualAlTamano", "<c r=\"A2\" t=\"s\"><v>2</v></c>", true},
                      CasoIndice{"Negativo", "<c r=\"A2\" t=\"s\"><v>-1</v></c>", true},
                      CasoIndice{"NoNumerico", "<c r=\"A2\" t=\"s\"><v>uno</v></c>", true},
                      CasoIndice{"SinTablaDeCadenas", "<c r=\"A2\" t=\"s\"><v>0</v></c>", false}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

}  // namespace
}  // namespace kestravo
