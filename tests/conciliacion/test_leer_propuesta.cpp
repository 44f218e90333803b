// leer_propuesta on the files SUNAT's "exportar propuesta" gives, in each of the forms they
// come in, and on the ones it must refuse, each with its message. Every fixture is read
// whole and one byte at a time.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "conciliacion/propuesta.h"
#include "conciliacion/propuesta_de_prueba.h"
#include "support/temp_dir.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;

using test::describir;
using test::escribir_bytes;
using test::fallo_de_dos_maneras;
using test::kBoletaCompra;
using test::kBoletaCompraLeida;
using test::kEncabezadoCompras;
using test::kEncabezadoVentas;
using test::kFacturaCompra;
using test::kFacturaCompraLeida;
using test::kFacturaVenta;
using test::kFacturaVentaLeida;
using test::kNotaVenta;
using test::kNotaVentaLeida;
using test::leer_de_dos_maneras;
using test::TempDir;
using test::zip_de;

// Every occurrence of `de` in `texto` replaced by `por`.
std::string reemplazar(std::string texto, std::string_view de, std::string_view por) {
    // The search resumes after the text just inserted, so a `por` that contains `de` is not
    // matched again: turning "," into "\",\"" for a quoted CSV header would otherwise never end.
    // `de` must not be empty, because an empty needle matches at every position and the loop would
    // not stop. When `de` does not occur, the text comes back unchanged and nothing is reported,
    // so a fixture pattern has to follow the base line exactly.
    for (std::size_t i = texto.find(de); i != std::string::npos; i = texto.find(de, i + por.size())) {
        texto.replace(i, de.size(), por);
    }
    return texto;
}

// The lines of `texto`, each ended by `fin` instead of LF.
std::string con_fin_de_linea(const std::string& texto, std::string_view fin) {
    // `fin` may carry more than the line ending: with "|\n" or "|\r\n" it also puts a separator at
    // the end of each line, the header's included. A last line without LF gets nothing added.
    return reemplazar(texto, "\n", fin);
}

// ---------------------------------------------------------------------------------------
// One part in each of the forms seen, as a text file and as the one entry of a ZIP: the
// same documents every time.

struct CasoVariante {
    // Becomes the suffix of the test's name, so it must be unique in the list and made of letters
    // and digits.
    const char* nombre;
    std::string bytes;
    // What the reader must conclude from the header; the tests do not pass it in.
    RegistroPropuesta registro;
    std::vector<std::string> documentos;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failure would print the raw bytes of the struct instead of the name of the
// case.
void PrintTo(const CasoVariante& caso, std::ostream* os) {
    *os << caso.nombre;
}

const std::vector<std::string> kVentasLeidas = {kFacturaVentaLeida, kNotaVentaLeida};
const std::vector<std::string> kComprasLeidas = {kFacturaCompraLeida, kBoletaCompraLeida};

// Most entries derive from the same two base texts and change one aspect of form. Whatever is
// added must go after the documents or within their lines: a line put before them would move their
// numbers and break the comparison with the shared lists.
std::vector<CasoVariante> variantes() {
    const std::string ventas = test::propuesta_de_ventas();
    const std::string compras = test::propuesta_de_compras();
    const std::string bom = "\xEF\xBB\xBF";
    // The line of nothing but separators has 40 of them, which makes 41 empty fields, as many as
    // the purchases header has: its count is right, so it must be skipped for being empty and not
    // read as a document without a date. The header variant drops accents, changes case, doubles
    // blanks inside a name and puts blanks around another, and the columns must still be found.
    return {
        {"VentasLf", ventas, RegistroPropuesta::ventas, kVentasLeidas},
        {"ComprasLf", compras, RegistroPropuesta::compras, kComprasLeidas},
        {"VentasCrLf", con_fin_de_linea(ventas, "\r\n"), RegistroPropuesta::ventas, kVentasLeidas},
        {"ComprasCrLf", con_fin_de_linea(compras, "\r\n"), RegistroPropuesta::compras, kComprasLeidas},
        {"ComprasConBom", bom + compras, RegistroPropuesta::compras, kComprasLeidas},
        {"VentasConBomYCrLf", bom + con_fin_de_linea(ventas, "\r\n"), RegistroPropuesta::ventas,
         kVentasLeidas},
        {"ComprasConSeparadorAlFinal", con_fin_de_linea(compras, "|\n"), RegistroPropuesta::compras,
         kComprasLeidas},
        {"VentasConSeparadorAlFinalYCrLf", con_fin_de_linea(ventas, "|\r\n"), RegistroPropuesta::ventas,
         kVentasLeidas},
        {"SeparadorAlFinalSoloEnLasLineas",
         kEncabezadoCompras + "\n" + kFacturaCompra + "|\n" + kBoletaCompra + "|\n",
         RegistroPropuesta::compras, kComprasLeidas},
        {"SinFinDeLineaAlFinal", compras.substr(0, compras.size() - 1), RegistroPropuesta::compras,
         kComprasLeidas},
        {"LineasEnBlancoAlFinal", compras + "\n\r\n   \n\t\r\n\n", RegistroPropuesta::compras,
         kComprasLeidas},
        {"LineaDeSoloSeparadoresAlFinal", compras + std::string(40, '|') + "\n", RegistroPropuesta::compras,
         kComprasLeidas},
        {"Windows1252", test::en_windows_1252(compras), RegistroPropuesta::compras, kComprasLeidas},
        {"Windows1252ConCrLf", test::en_windows_1252(con_fin_de_linea(compras, "\r\n")),
         RegistroPropuesta::compras, kComprasLeidas},
        {"EncabezadoSinAcentosNiMayusculas",
         reemplazar(reemplazar(reemplazar(compras, "Fecha de emisión", "FECHA DE EMISION"), "Nro Doc Identidad",
                               "nro  doc   identidad"),
                    "Tipo CP/Doc.", " Tipo CP/Doc. "),
         RegistroPropuesta::compras, kComprasLeidas},
        {"BlancosAlrededorDeLosValores",
         kEncabezadoVentas + "\n" + reemplazar(reemplazar(kFacturaVenta, "|E001|", "| E001 |"), "|118|", "| 118 |") +
             "\n" + kNotaVenta + "\n",
         RegistroPropuesta::ventas, kVentasLeidas},
    };
}

class LeerVariante : public ::testing::TestWithParam<CasoVariante> {};

// The same bytes go through the reader as a plain file and as a ZIP entry, and both must give the
// same register and descriptions. The container therefore must not show in the part index or line
// numbers: a lone entry is part 0, like a lone text file.
TEST_P(LeerVariante, DaLosMismosDocumentosComoTextoYDentroDeUnZip) {
    const CasoVariante& caso = GetParam();
    const TempDir dir;
    const fs::path texto = dir.file("propuesta.txt");
    escribir_bytes(texto, caso.bytes);
    const Propuesta leida = leer_de_dos_maneras({texto});
    EXPECT_EQ(leida.registro, caso.registro);
    EXPECT_EQ(describir(leida), caso.documentos);

    const fs::path zip = dir.file("propuesta.zip");
    // One entry name serves sales and purchases alike, so the register can't be taken from it and
    // has to come from the header.
    escribir_bytes(zip, zip_de(dir.path(), {{"LE2000000000320260300140400021112.txt", caso.bytes}}));
    const Propuesta comprimida = leer_de_dos_maneras({zip});
    EXPECT_EQ(comprimida.registro, caso.registro);
    EXPECT_EQ(describir(comprimida), caso.documentos);
}

INSTANTIATE_TEST_SUITE_P(Formas, LeerVariante, ::testing::ValuesIn(variantes()),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------------------
// Texts.

TEST(LeerPropuesta, NombresConEntidadesHtmlSeLeenDecodificados) {
    const TempDir dir;
    const fs::path ruta = dir.file("propuesta.txt");
    std::string linea = reemplazar(kFacturaCompra, "MUÑOZ & HIJOS", "MU&#209;OZ &amp; HIJOS &quot;EL SOL&quot;");
    // Four cases in one name: "&amp;amp;" loses one level and becomes "&amp;", "&copy;" is left
    // alone, "&#xD1;" is the hexadecimal form of the &#209; above, and "&amp" without its
    // semicolon is not a reference. A second decoding pass would turn "P&amp;G" into "P&G" and
    // fail here.
    std::string otra = reemplazar(kBoletaCompra, "JOSÉ Pérez", "P&amp;amp;G &copy; &#xD1;O &amp");
    escribir_bytes(ruta, kEncabezadoCompras + "\n" + linea + "\n" + otra + "\n");
    const Propuesta p = leer_de_dos_maneras({ruta});
    ASSERT_EQ(p.documentos.size(), 2u);
    EXPECT_EQ(p.documentos[0].razon_social(), "PROVEEDOR MUÑOZ & HIJOS \"EL SOL\" S.A.C.");
    // Decoded once; what is no reference it knows stays as written.
    EXPECT_EQ(p.documentos[1].razon_social(), "P&amp;G &copy; ÑO &amp");
}

// The first line's Ñ is in UTF-8 and the second line's accents are single Windows-1252 bytes. An
// encoding chosen once for the part would garble one of the two names, so the choice has to be
// made on a smaller piece than the part.
TEST(LeerPropuesta, UnNombreEnUtf8YOtroEnWindows1252EnLaMismaParte) {
    const TempDir dir;
    const fs::path ruta = dir.file("propuesta.txt");
    escribir_bytes(ruta, kEncabezadoCompras + "\n" + kFacturaCompra + "\n" + test::en_windows_1252(kBoletaCompra) + "\n");
    EXPECT_EQ(describir(leer_de_dos_maneras({ruta})), kComprasLeidas);
}

TEST(LeerPropuesta, UnCsvConComasYNombresEntreComillas) {
    const TempDir dir;
    const fs::path ruta = dir.file("propuesta.csv");
    const std::string encabezado = reemplazar(kEncabezadoCompras, "|", ",");
    // The separators are changed first and the quoted name goes in afterwards, so the comma inside
    // it is a literal one within quotes. The doubled quotes must be read as one quote each, and
    // the quoted amount must read like a bare one.
    const std::string factura = reemplazar(
        reemplazar(reemplazar(kFacturaCompra, "|", ","), "PROVEEDOR MUÑOZ & HIJOS S.A.C.",
                   "\"PROVEEDOR MUÑOZ, HIJOS \"\"EL SOL\"\" S.A.C.\""),
        ",1416.59,", ",\"1416.59\",");
    // Quotes every column name: "A,B" becomes "\"A\",\"B\"", with the outer two quotes added by
    // hand. This relies on no column name holding a comma. The invoice line is quoted in part and
    // the receipt line not at all, so quoting is settled field by field.
    escribir_bytes(ruta, std::string("\"") + reemplazar(encabezado, ",", "\",\"") + "\"\r\n" + factura + "\r\n" +
                             reemplazar(kBoletaCompra, "|", ",") + "\r\n");
    const Propuesta p = leer_de_dos_maneras({ruta});
    EXPECT_EQ(p.registro, RegistroPropuesta::compras);
    // Amounts are described in cents and the exchange rate in thousandths. The invoice has taxable
    // bases 1000 and 200.50 and taxes 180 and 36.09, hence base=120050 and igv=21609; with the
    // total of 1416.59 that gives 141659, and 1.000 gives 1000.
    EXPECT_EQ(describir(p),
              (std::vector<std::string>{
                  "0:2 car=2010007097001F0010000004521 ruc=20000000003 periodo=202603 fecha=2026-03-02 "
                  "«02/03/2026» tipo=«01» 01 serie=F001 numero=4521 doc=20100070970 "
                  "nombre=«PROVEEDOR MUÑOZ, HIJOS \"EL SOL\" S.A.C.» base=120050 igv=21609 total=141659 "
                  "moneda=PEN cambio=1000 activo",
                  kBoletaCompraLeida}));
}

// ---------------------------------------------------------------------------------------
// Parts and files.

TEST(LeerPropuesta, UnZipDeDosPartesLasDaEnSuOrden) {
    const TempDir dir;
    const fs::path zip = dir.file("propuesta.zip");
    // The parts differ in line ending, and the second has a blank line after its header. Each part
    // brings its own header, and line numbers start again in each.
    escribir_bytes(zip, zip_de(dir.path(), {{"parte1.txt", kEncabezadoVentas + "\n" + kFacturaVenta + "\n"},
                                            {"parte2.txt", kEncabezadoVentas + "\r\n\r\n" + kNotaVenta + "\r\n"}}));
    const Propuesta p = leer_de_dos_maneras({zip});
    EXPECT_EQ(p.registro, RegistroPropuesta::ventas);
    ASSERT_EQ(p.partes.size(), 2u);
    // `archivo` keeps the path as it was passed and is the same for both parts; `nombre` is the
    // entry's name inside the ZIP. Messages need the two to say which part of which file they
    // mean.
    EXPECT_EQ(p.partes[0].archivo, zip.string());
    EXPECT_EQ(p.partes[0].nombre, "parte1.txt");
    EXPECT_EQ(p.partes[1].archivo, zip.string());
    EXPECT_EQ(p.partes[1].nombre, "parte2.txt");
    ASSERT_EQ(p.documentos.size(), 2u);
    EXPECT_EQ(describir(p.documentos[0]), kFacturaVentaLeida);
    EXPECT_EQ(p.documentos[1].parte, 1u);
    // The shared description of the note can't be used here, since it places the note in part 0;
    // the position and the CAR are checked one by one instead.
    EXPECT_EQ(p.documentos[1].linea, 3u);  // after a blank line
    EXPECT_EQ(p.documentos[1].car_sunat(), "2000000000307FC010000000029");
}

TEST(LeerPropuesta, VariosArchivosEnElOrdenDadoYSinFiarseDeSuNombre) {
    const TempDir dir;
    // A ZIP named as a text, and a text named as a ZIP.
    const fs::path primero = dir.file("parte1.txt");
    const fs::path segundo = dir.file("parte2.zip");
    escribir_bytes(primero, zip_de(dir.path(), {{"interior.csv", kEncabezadoCompras + "\n" + kFacturaCompra + "\n"}}));
    escribir_bytes(segundo, kEncabezadoCompras + "\n\n\n" + kBoletaCompra);
    // Passed against the order of their names, so a reader that sorted the paths would give the
    // parts the other way round.
    const Propuesta p = leer_de_dos_maneras({segundo, primero});
    ASSERT_EQ(p.partes.size(), 2u);
    // For a plain text file the part's name is the file name without its folder; for a ZIP it is
    // the entry's name, whatever the ZIP itself is called.
    EXPECT_EQ(p.partes[0].nombre, "parte2.zip");
    EXPECT_EQ(p.partes[1].nombre, "interior.csv");
    ASSERT_EQ(p.documentos.size(), 2u);
    EXPECT_EQ(p.documentos[0].parte, 0u);
    EXPECT_EQ(p.documentos[0].linea, 4u);
    EXPECT_EQ(p.documentos[0].numero(), "77");
    EXPECT_EQ(p.documentos[1].parte, 1u);
    EXPECT_EQ(p.documentos[1].linea, 2u);
    EXPECT_EQ(p.documentos[1].numero(), "4521");
}

// A month without documents is a valid proposal: the header is enough to tell the register, and
// the part is still listed. This differs from a file with no header, which is refused as empty.
TEST(LeerPropuesta, UnaParteDeSoloEncabezadoEsUnaPropuestaSinDocumentos) {
    const TempDir dir;
    const fs::path solo = dir.file("solo.txt");
    escribir_bytes(solo, kEncabezadoVentas + "\r\n\r\n");
    const Propuesta p = leer_de_dos_maneras({solo});
    EXPECT_EQ(p.registro, RegistroPropuesta::ventas);
    EXPECT_EQ(p.partes.size(), 1u);
    EXPECT_TRUE(p.documentos.empty());

    const fs::path sin_fin = dir.file("sin_fin.txt");
    // The header is also the last line and has no line ending, so it must be taken when the input
    // ends and not just when an LF arrives.
    escribir_bytes(sin_fin, kEncabezadoCompras);
    EXPECT_EQ(leer_de_dos_maneras({sin_fin}).registro, RegistroPropuesta::compras);
}

// The 39 extra columns bring the header from 41 to 80 fields. A line may stop after its 41st
// field, because nothing the document needs lies beyond it; a line that stops before a needed
// column is refused, as the case LineaCortada shows.
TEST(LeerPropuesta, ComprasConLasColumnasClu) {
    std::string clu;
    for (int i = 1; i <= 39; ++i) clu += "|CLU" + std::to_string(i);
    const TempDir dir;
    const fs::path ruta = dir.file("propuesta.txt");
    // The first line with its 39 fields more, the second without them.
    escribir_bytes(ruta, kEncabezadoCompras + clu + "\n" + kFacturaCompra + std::string(39, '|') + "\n" +
                             kBoletaCompra + "\n");
    EXPECT_EQ(describir(leer_de_dos_maneras({ruta})), kComprasLeidas);
}

// Some of SUNAT's archives begin with the split-archive marker; their offsets count it or not.
std::string con_marca_de_division(std::string zip, bool desplazamientos_la_cuentan) {
    // Little-endian, as ZIP stores its numbers. The cast to unsigned char comes first because a
    // plain char may be signed, and a byte such as 0xFF would then widen to -1 and spoil the sum.
    const auto u16 = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(zip[i]) |
                                          (static_cast<unsigned char>(zip[i + 1]) << 8));
    };
    const auto u32 = [&](std::size_t i) { return u16(i) | (u16(i + 2) << 16); };
    // Rewrites the 32-bit little-endian number at `i` in place, lowest byte first. The length of
    // the archive does not change, so positions already worked out stay valid.
    const auto sumar_4 = [&](std::size_t i) {
        const std::uint32_t v = u32(i) + 4;
        for (int k = 0; k < 4; ++k) zip[i + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    // Done before the marker is put in front, so positions here are those of the archive as it was
    // made, while the stored offsets are raised to what they will be afterwards: a first entry at
    // 0 is recorded at 4. Without this step the offsets stay 4 bytes short of the real positions,
    // which is the other form the reader must accept.
    if (desplazamientos_la_cuentan) {
        // The end record is 22 bytes long when it has no comment, so it can be found by counting
        // back from the end. An archive with a comment would put `fin` in the wrong place.
        const std::size_t fin = zip.size() - 22;  // the end record, without a comment
        // Read before the end record is changed below: the walk needs the directory's present
        // position, not the one raised by 4.
        std::size_t entrada = u32(fin + 16);
        for (std::uint32_t n = u16(fin + 10); n > 0; --n) {
            sumar_4(entrada + 42);
            // A directory entry is 46 fixed bytes followed by its name, extra field and comment,
            // whose lengths stand at 28, 30 and 32. With the name "parte1.txt" and neither of the
            // others, the next entry is 56 bytes on.
            entrada += 46 + u16(entrada + 28) + u16(entrada + 30) + u16(entrada + 32);
        }
        sumar_4(fin + 16);
    }
    return std::string("PK\x07\x08", 4) + zip;
}

TEST(LeerPropuesta, UnZipQueEmpiezaConLaMarcaDeArchivoDividido) {
    const TempDir dir;
    // Two parts are used in each form so that the second entry's offset is checked too: an error
    // of 4 bytes there would not show with a single entry at the start.
    for (const bool cuentan : {false, true}) {
        SCOPED_TRACE(cuentan ? "los desplazamientos cuentan la marca" : "no la cuentan");
        const fs::path zip = dir.file(cuentan ? "la_cuentan.zip" : "no_la_cuentan.zip");
        escribir_bytes(zip, con_marca_de_division(
                                zip_de(dir.path(), {{"parte1.txt", kEncabezadoCompras + "\n" + kFacturaCompra + "\n"},
                                                    {"parte2.txt", kEncabezadoCompras + "\n" + kBoletaCompra + "\n"}}),
                                cuentan));
        const Propuesta p = leer_de_dos_maneras({zip});
        ASSERT_EQ(p.partes.size(), 2u);
        ASSERT_EQ(p.documentos.size(), 2u);
        EXPECT_EQ(describir(p.documentos[0]), kFacturaCompraLeida);
        EXPECT_EQ(p.documentos[1].parte, 1u);
        EXPECT_EQ(p.documentos[1].serie(), "B001");
    }
}

// ---------------------------------------------------------------------------------------
// Values.

TEST(LeerPropuesta, ImportesExactosEnCentimosYTipoDeCambioEnMilesimas) {
    struct Caso {
        const char* bi_gravada;
        const char* dscto_bi;
        const char* total;
        const char* tipo_cambio;
        std::int64_t base;
        std::int64_t total_leido;
        // Empty when the line brings no exchange rate, which is different from a rate of zero.
        std::optional<std::int32_t> milesimas;
    };
    // The base is the sum of the first two amounts: 29 and 0.5 give 2950, and 24.58 with -9985.36
    // gives -996078. Zeros past the scale are accepted, so 0.10 plus 0.100 is 20 cents and 3.71200
    // is 3712. An empty discount counts as 0 but an empty rate stays absent. The largest amount,
    // 99999999999999999 cents, is beyond what a double holds exactly, so a reader that went
    // through floating point would fail on it.
    const Caso casos[] = {
        {"0", "0", "0", "1.000", 0, 0, 1000},
        {"29", "0.5", "29.50", "3.7", 2950, 2950, 3700},
        {"24.58", "-9985.36", "-9960.78", "3.712", -996078, -996078, 3712},
        {"-0.01", "0.00", "-0.01", "", -1, -1, std::nullopt},
        {"0.10", "0.100", "0.1000", "3.71200", 20, 10, 3712},
        {"999999999999999.99", "0", "999999999999999.99", "999999.999", 99999999999999999,
         99999999999999999, 999999999},
        {"000123.45", "", "0123.45", "01", 12345, 12345, 1000},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.bi_gravada) + " " + c.dscto_bi + " " + c.total + " " + c.tipo_cambio);
        std::string linea = kFacturaVenta;
        // The patterns include the neighbouring fields so that they match one place in the line; a
        // bare "0" or "100" could match elsewhere. The tax of 18 is left as it is, and the 1800
        // expected below shows that the amounts next to it did not spill over.
        linea = reemplazar(linea, "|0|100|0|18|0|", std::string("|0|") + c.bi_gravada + "|" + c.dscto_bi + "|18|0|");
        linea = reemplazar(linea, "|118|PEN|1.000|", std::string("|") + c.total + "|PEN|" + c.tipo_cambio + "|");
        const TempDir dir;
        const fs::path ruta = dir.file("propuesta.txt");
        escribir_bytes(ruta, kEncabezadoVentas + "\n" + linea + "\n");
        const Propuesta p = leer_de_dos_maneras({ruta});
        ASSERT_EQ(p.documentos.size(), 1u);
        EXPECT_EQ(p.documentos[0].base, c.base);
        EXPECT_EQ(p.documentos[0].igv, 1800);
        EXPECT_EQ(p.documentos[0].total, c.total_leido);
        EXPECT_EQ(p.documentos[0].tipo_cambio, c.milesimas);
    }
}

TEST(LeerPropuesta, TipoDeComprobanteNormalizadoComoLoEscribeElRegistro) {
    // Numbers are brought to two digits: a single digit is padded, so "0" becomes "00", and the
    // spare zero of "001" is dropped. Text that is not a number, and the empty value, pass
    // unchanged. The value as written is kept beside the normalized one.
    const std::pair<const char*, const char*> casos[] = {
        {"1", "01"}, {"01", "01"}, {"001", "01"}, {"14", "14"}, {"0", "00"}, {"", ""}, {"A1", "A1"},
    };
    for (const auto& [escrito, normalizado] : casos) {
        SCOPED_TRACE(escrito);
        const TempDir dir;
        const fs::path ruta = dir.file("propuesta.txt");
        // The empty field before and the series after are part of the pattern, so another "01" in
        // the line is not touched.
        escribir_bytes(ruta, kEncabezadoVentas + "\n" + reemplazar(kFacturaVenta, "||01|E001|", std::string("||") + escrito + "|E001|") + "\n");
        const Propuesta p = leer_de_dos_maneras({ruta});
        ASSERT_EQ(p.documentos.size(), 1u);
        EXPECT_EQ(p.documentos[0].tipo_cp(), escrito);
        EXPECT_EQ(p.documentos[0].tipo_cp_normalizado(), normalizado);
    }
}

TEST(LeerPropuesta, SinColumnaEstComp) {
    const TempDir dir;
    const fs::path ruta = dir.file("propuesta.txt");
    // The column is renamed and not removed, so the line still has as many fields as the header
    // and this tests the lack of the name alone. The column is optional: without it a document
    // counts as not annulled.
    escribir_bytes(ruta, reemplazar(kEncabezadoCompras, "|Est. Comp.|", "|Estado|") + "\n" + kBoletaCompra + "\n");
    const Propuesta p = leer_de_dos_maneras({ruta});
    ASSERT_EQ(p.documentos.size(), 1u);
    EXPECT_FALSE(p.documentos[0].anulado);
}

// ---------------------------------------------------------------------------------------
// A separator inside a name: realigned on the line's CAR SUNAT and Periodo, or refused.

TEST(LeerPropuesta, UnSeparadorDentroDeUnNombreSeRealinea) {
    struct Caso {
        const char* nombre;
        std::string linea;
        const char* contribuyente_y_contraparte;  // what the document keeps of the names
    };
    // Each extra separator adds a field: one makes 42 against the header's 41, and two make 43.
    // The separator must come back as part of the name, blanks around it included. In the cases
    // that end in a separator, the empty field after it must not be taken for one more cut in a
    // name.
    const Caso casos[] = {
        {"EnLaContraparte", reemplazar(kFacturaCompra, "MUÑOZ & HIJOS", "MUÑOZ | HIJOS"),
         "PROVEEDOR MUÑOZ | HIJOS S.A.C."},
        {"EnLaContraparteConSeparadorAlFinal", reemplazar(kFacturaCompra, "MUÑOZ & HIJOS", "MUÑOZ | HIJOS") + "|",
         "PROVEEDOR MUÑOZ | HIJOS S.A.C."},
        {"DosEnLaContraparte", reemplazar(kFacturaCompra, "MUÑOZ & HIJOS", "MUÑOZ|&|HIJOS"),
         "PROVEEDOR MUÑOZ|&|HIJOS S.A.C."},
        {"EnElContribuyente", reemplazar(kFacturaCompra, "EMPRESA DEMO S.A.C.", "EMPRESA | DEMO S.A.C."),
         "PROVEEDOR MUÑOZ & HIJOS S.A.C."},
        {"EnAmbos",
         reemplazar(reemplazar(kFacturaCompra, "EMPRESA DEMO S.A.C.", "EMPRESA|DEMO"), "MUÑOZ & HIJOS",
                    "MUÑOZ | HIJOS") + "|",
         "PROVEEDOR MUÑOZ | HIJOS S.A.C."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const TempDir dir;
        const fs::path ruta = dir.file("propuesta.txt");
        // A sound line follows the damaged one, so a shift that carried over to the next line
        // would show.
        escribir_bytes(ruta, kEncabezadoCompras + "\n" + c.linea + "\n" + kBoletaCompra + "\n");
        const Propuesta p = leer_de_dos_maneras({ruta});
        ASSERT_EQ(p.documentos.size(), 2u);
        EXPECT_EQ(p.documentos[0].razon_social(), c.contribuyente_y_contraparte);
        // The rest of the description must equal that of the undamaged line, which shows that the
        // date, series, amounts and currency went back to their own columns. When the taxpayer's
        // name is the one cut, the expected text is the plain one, since the description does not
        // include that name.
        EXPECT_EQ(describir(p.documentos[0]),
                  reemplazar(kFacturaCompraLeida, "PROVEEDOR MUÑOZ & HIJOS S.A.C.", c.contribuyente_y_contraparte));
        EXPECT_EQ(describir(p.documentos[1]), kBoletaCompraLeida);
    }
}

TEST(LeerPropuesta, UnSeparadorDentroDeUnNombreDeVentasSeRealinea) {
    const TempDir dir;
    const fs::path ruta = dir.file("propuesta.txt");
    // One line is cut in the customer's name and the next in the taxpayer's, so the place of the
    // cut has to be found for each line. The second description does not change, as the taxpayer's
    // name is not in it.
    escribir_bytes(ruta, kEncabezadoVentas + "\n" + reemplazar(kFacturaVenta, "CLIENTE UNO", "CLIENTE|UNO") + "\n" +
                             reemplazar(kNotaVenta, "EMPRESA DEMO", "EMPRESA|DEMO") + "\n");
    EXPECT_EQ(describir(leer_de_dos_maneras({ruta})),
              (std::vector<std::string>{reemplazar(kFacturaVentaLeida, "CLIENTE UNO", "CLIENTE|UNO"),
                                        kNotaVentaLeida}));
}

TEST(LeerPropuesta, UnaComaSinComillasEnUnNombreDeUnCsvSeRealinea) {
    const TempDir dir;
    const fs::path ruta = dir.file("propuesta.csv");
    // The comma goes into the name after the separators have been changed, without quotes, so the
    // line has one field more than the header. It is realigned like a '|' would be and given back
    // as a comma.
    escribir_bytes(ruta, reemplazar(kEncabezadoVentas + "\n" + kFacturaVenta + "\n", "|", ",") +
                             reemplazar(reemplazar(kNotaVenta, "|", ","), "COMERCIAL DOS", "COMERCIAL, DOS") + "\n");
    EXPECT_EQ(describir(leer_de_dos_maneras({ruta})),
              (std::vector<std::string>{kFacturaVentaLeida,
                                        reemplazar(kNotaVentaLeida, "COMERCIAL DOS", "COMERCIAL, DOS")}));
}

// Whole amounts side by side look like one amount cut by a decimal comma, and a line ending
// in a separator leaves a field for the cut: without a currency to keep the columns apart,
// such a line is still read as it comes.
TEST(LeerPropuesta, ImportesEnterosSeguidosEnUnCsvSinMonedaSeLeenComoVienen) {
    const TempDir dir;
    const fs::path ruta = dir.file("propuesta.csv");
    // Both runs have 13 fields, so the columns stay in place; currency and rate are left empty.
    // Read as a cut decimal, 100 and 18 would become 100.18 and move what follows, whereas the
    // right reading is a base of 10000 cents and a tax of 1800.
    const std::string factura = reemplazar(kFacturaCompra, "|1000|180|200.50|36.09|0|0|0|0|0|0|1416.59|PEN|1.000|",
                                           "|100|18|0|0|0|0|0|0|0|0|118|||");
    escribir_bytes(ruta, reemplazar(kEncabezadoCompras + "|\n" + factura + "|\n", "|", ","));
    const Propuesta p = leer_de_dos_maneras({ruta});
    ASSERT_EQ(p.documentos.size(), 1u);
    EXPECT_EQ(p.documentos[0].base, 10000);
    EXPECT_EQ(p.documentos[0].igv, 1800);
    EXPECT_EQ(p.documentos[0].total, 11800);
    EXPECT_EQ(p.documentos[0].moneda(), "");
}

// ---------------------------------------------------------------------------------------
// Refusals, each with its message.

struct CasoRechazo {
    const char* nombre;
    // The files, written in a fresh folder; the expected description is built from their
    // paths by `mensaje`.
    std::vector<std::pair<std::string, std::string>> archivos;
    TipoFalloPropuesta motivo;
    // A function and not a text because the messages quote full paths, which exist once the test
    // has made its folder. `rutas` follows the order of `archivos`, so r[0] is the first file.
    std::function<std::string(const std::vector<std::string>& rutas)> mensaje;
};

void PrintTo(const CasoRechazo& caso, std::ostream* os) {
    *os << caso.nombre;
}

std::string compras_con(std::string_view de, std::string_view por) {
    return kEncabezadoCompras + "\n" + kBoletaCompra + "\n" + reemplazar(kFacturaCompra, de, por) + "\n";
}

// The bytes of a small workbook, as Excel saves one.
std::string libro_de_excel(const std::vector<std::vector<test::Cell>>& filas) {
    const TempDir dir;
    const fs::path ruta = dir.file("libro.xlsx");
    test::write_workbook(ruta, filas);
    // The bytes are read into the returned string before `dir` is destroyed, so the caller does
    // not depend on the folder.
    return test::leer_bytes(ruta);
}

// The bytes of a ZIP of `partes`, made in a folder of its own.
std::string zip_aparte(const std::map<std::string, std::string>& partes) {
    const TempDir dir;
    return zip_de(dir.path(), partes);
}

std::vector<CasoRechazo> rechazos() {
    using enum TipoFalloPropuesta;
    const std::string ventas = test::propuesta_de_ventas();
    std::string un_millon_de_columnas;
    // Two million bytes without a line ending, far over the 16,000 a line may have; the limit has
    // to stop it before it is taken as a header.
    for (int i = 0; i < 1000000; ++i) un_millon_de_columnas += "a|";
    const std::string separado_por_comas = reemplazar(test::propuesta_de_compras(), "|", ",");
    return {
        {"Vacio", {{"p.txt", ""}}, no_es_propuesta,
         [](const auto& r) { return "'" + r[0] + "' está vacío: no es una propuesta de SUNAT."; }},
        {"SoloLineasEnBlanco", {{"p.txt", "\r\n  \n\n"}}, no_es_propuesta,
         [](const auto& r) { return "'" + r[0] + "' está vacío: no es una propuesta de SUNAT."; }},
        {"UnLibroComoCsv", {{"p.csv", "FECHA EMISION,TIPO CP,SERIE CP,NUMERO CP\n05/03/2026,01,F001,1\n"}},
         no_es_propuesta,
         [](const auto& r) {
             // Cut at commas, this is a well-formed CSV, so what refuses it is the header. One
             // column is named, although several of those needed are not there.
             return "'" + r[0] + "' no es una propuesta de SUNAT: su primera línea no tiene la columna 'Ruc'.";
         }},
        {"VentasSinDsctoBi", {{"p.txt", reemplazar(ventas, "|Dscto BI|", "|")}}, no_es_propuesta,
         [](const auto& r) {
             // The column is taken out of the header alone, so the lines below have one field too
             // many. The header is judged first, and the message names the column and not the
             // shifted lines.
             return "'" + r[0] + "' no es una propuesta de SUNAT: su primera línea no tiene la columna 'Dscto BI'.";
         }},
        {"ComprasSinNroDocIdentidad",
         {{"p.txt", reemplazar(kEncabezadoCompras, "Nro Doc Identidad", "Nro Documento") + "\n"}}, no_es_propuesta,
         [](const auto& r) {
             return "'" + r[0] +
                    "' no es una propuesta de SUNAT: su primera línea no tiene la columna 'Nro Doc Identidad'.";
         }},
        {"Utf16", {{"p.txt", std::string("\xFF\xFE" "R\0u\0c\0|\0\n\0", 12)}}, no_es_propuesta,
         [](const auto& r) {
             // The length of 12 is passed because the text holds NUL bytes: built from the bare
             // literal, the string would end after the "R".
             return "'" + r[0] +
                    "' está en UTF-16: no es una propuesta de SUNAT como se descarga, en UTF-8 o en Windows-1252.";
         }},
        {"BytesInvalidos", {{"p.bin", std::string("\x80\x81\xFE\xFF\x00\xC3\x28\xED\xA0\x80|\xF8", 12)}},
         no_es_propuesta,
         [](const auto& r) {
             // The bytes FE FF are in the middle and not at the start, so they are no UTF-16 mark.
             // Bytes that are not valid text must end in an ordinary refusal, with the NUL covered
             // by the explicit length.
             return "'" + r[0] + "' no es una propuesta de SUNAT: su primera línea no tiene la columna 'Ruc'.";
         }},
        // Text saved by a spreadsheet: cut at tabs or at «;», which SUNAT never uses.
        {"EncabezadoConTabuladores", {{"p.txt", reemplazar(test::propuesta_de_compras(), "|", "\t")}},
         no_es_propuesta,
         [](const auto& r) {
             return "'" + r[0] +
                    "' está separado por tabuladores: no es una propuesta de SUNAT como se descarga, "
                    "separada por «|» o por «,».";
         }},
        {"EncabezadoConPuntoYComa", {{"p.csv", reemplazar(ventas, "|", ";")}}, no_es_propuesta,
         [](const auto& r) {
             return "'" + r[0] +
                    "' está separado por «;»: no es una propuesta de SUNAT como se descarga, separada por "
                    "«|» o por «,».";
         }},
        {"UnLibroComoTextoConTabuladores", {{"p.txt", "FECHA EMISION\tTIPO CP\tSERIE CP\n05/03/2026\t01\tF001\n"}},
         no_es_propuesta,
         [](const auto& r) {
             return "'" + r[0] +
                    "' está separado por tabuladores: no es una propuesta de SUNAT como se descarga, "
                    "separada por «|» o por «,».";
         }},
        // A tab in a CSV that is no proposal either way: its missing column is what it lacks.
        {"UnLibroComoCsvConUnTabulador", {{"p.csv", "FECHA EMISION,TIPO\tCP,SERIE CP\n05/03/2026,01,F001\n"}},
         no_es_propuesta,
         [](const auto& r) {
             return "'" + r[0] + "' no es una propuesta de SUNAT: su primera línea no tiene la columna 'Ruc'.";
         }},
        // A workbook is a ZIP too; its name is no more trusted than a proposal's.
        {"UnLibroDeExcel",
         {{"propuesta.zip", libro_de_excel({{"RUC", "Periodo", "CAR SUNAT"}, {"20000000003", "202603", ""}})}},
         no_es_propuesta,
         [](const auto& r) {
             return "'" + r[0] + "' es un libro de Excel, no la propuesta que SUNAT exporta (ZIP, TXT o CSV).";
         }},
        {"VentasYCompras", {{"ventas.txt", ventas}, {"compras.txt", test::propuesta_de_compras()}},
         registros_mezclados,
         [](const auto& r) {
             // Each file would be accepted by itself; the refusal comes from giving them together.
             // The message names both, in the order given.
             return "'" + r[0] + "' es una propuesta de ventas y '" + r[1] +
                    "' una de compras: se concilia un registro a la vez.";
         }},
        {"UnSeparadorDeMasFueraDeLosNombres", {{"p.txt", compras_con("|F001||4521|", "|F0|01||4521|")}},
         linea_desalineada,
         [](const auto& r) {
             // The cut is in the series, which becomes "F0" and "01". Joining pieces of a name
             // would leave the columns in between shifted, so the line is refused and not guessed
             // at.
             return "La línea 3 de '" + r[0] +
                    "' tiene 42 campos y el encabezado 41: un '|' de más que no se deja ubicar por su CAR SUNAT "
                    "y su Periodo, y leída así sus columnas quedarían corridas. Quite el '|' de más, que suele "
                    "estar dentro de un nombre.";
         }},
        {"UnSeparadorDeMasFueraDeLosNombresConSeparadorAlFinal",
         {{"p.txt", con_fin_de_linea(compras_con("|F001||4521|", "|F0|01||4521|"), "|\n")}}, linea_desalineada,
         [](const auto& r) {
             // With a separator at the end of each line the message still says 42 and 41: the
             // empty field after the last separator is not counted on either side.
             return "La línea 3 de '" + r[0] +
                    "' tiene 42 campos y el encabezado 41: un '|' de más que no se deja ubicar por su CAR SUNAT "
                    "y su Periodo, y leída así sus columnas quedarían corridas. Quite el '|' de más, que suele "
                    "estar dentro de un nombre.";
         }},
        // The extra separator inside an amount, after a name: taking the number that
        // follows into the name would read every amount one column off.
        {"UnSeparadorDeMasEnUnImporte", {{"p.txt", compras_con("|1416.59|", "|1|416.59|")}},
         linea_desalineada,
         [](const auto& r) {
             return "La línea 3 de '" + r[0] +
                    "' tiene 42 campos y el encabezado 41: un '|' de más que no se deja ubicar por su CAR SUNAT "
                    "y su Periodo, y leída así sus columnas quedarían corridas. Quite el '|' de más, que suele "
                    "estar dentro de un nombre.";
         }},
        {"LineasQueTerminanEnCrSolo",
         {{"p.txt", kEncabezadoCompras + "\r" + kFacturaCompra + "\r"}},
         linea_desalineada,
         [](const auto& r) {
             return "La línea 1 de '" + r[0] +
                    "' tiene un retorno de carro (CR) dentro: las líneas de una propuesta de SUNAT "
                    "terminan en LF o en CR LF.";
         }},
        {"UnNombreEnUnImporte",
         {{"p.txt", kEncabezadoCompras + "|\n" + reemplazar(kFacturaCompra, "|F001||4521|", "|F0|01||4521|") + "\n"}},
         valor_ilegible,
         [](const auto& r) {
             // The header ends in a separator and the line does not, so both split into 42 pieces
             // and the count gives nothing away. The shift of one column shows when the supplier's
             // name lands where an amount belongs.
             return "La línea 2 de '" + r[0] +
                    "' tiene en 'BI Gravado DG' «PROVEEDOR MUÑOZ & HIJOS S.A.C.», que no es un importe.";
         }},
        {"SeparadoresEnAmbosNombresSinCarSunat",
         {{"p.txt", reemplazar(kEncabezadoVentas, "CAR SUNAT", "CAR") + "\n" +
                        reemplazar(reemplazar(kFacturaVenta, "EMPRESA DEMO", "EMPRESA|DEMO"), "CLIENTE UNO",
                                   "CLIENTE|UNO") +
                        "\n"}},
         linea_desalineada,
         [](const auto& r) {
             // The same cuts are realigned in other tests, where the CAR SUNAT column exists. The
             // header is accepted without it, but then two extra separators in two names have
             // nothing to fix their places by: 40 columns against 42 fields.
             return "La línea 2 de '" + r[0] +
                    "' tiene 42 campos y el encabezado 40: 2 '|' de más que no se dejan ubicar por su CAR SUNAT "
                    "y su Periodo, y leída así sus columnas quedarían corridas. Quite el '|' de más, que suele "
                    "estar dentro de un nombre.";
         }},
        {"LineaCortada", {{"p.txt", kEncabezadoCompras + "\n" + kFacturaCompra.substr(0, 120) + "\n"}},
         linea_desalineada,
         [](const auto& r) {
             // The first 120 bytes reach into the 14th field, so the column named is the 15th, the
             // first one the line does not get to.
             return "La línea 2 de '" + r[0] + "' tiene 14 campos y el encabezado 41: le falta la columna 'BI Gravado DG'.";
         }},
        {"ImporteConComaDeMiles", {{"p.txt", compras_con("|1416.59|", "|1,416.59|")}}, valor_ilegible,
         [](const auto& r) {
             return "La línea 3 de '" + r[0] + "' tiene en 'Total CP' «1,416.59», que no es un importe.";
         }},
        // One value that cannot be read refuses the whole proposal, named by part, line and
        // column.
        {"ImporteConComaDecimal", {{"p.txt", compras_con("|36.09|", "|36,09|")}}, valor_ilegible,
         [](const auto& r) {
             return "La línea 3 de '" + r[0] + "' tiene en 'IGV / IPM DGNG' «36,09», que no es un importe.";
         }},
        {"FechaIlegibleEnLaSegundaParteDeUnZip",
         {{"propuesta.zip", zip_aparte({{"parte1.txt", test::propuesta_de_compras()},
                                        {"parte2.txt", compras_con("|02/03/2026|", "|31-01-2026|")}})}},
         valor_ilegible,
         [](const auto& r) {
             // The first part reads without trouble and its documents are still not delivered. The
             // message names the entry and its ZIP, because the line number counts within the
             // entry.
             return "La línea 3 de 'parte2.txt' en '" + r[0] +
                    "' tiene en 'Fecha de emisión' «31-01-2026», que no es una fecha dd/mm/aaaa.";
         }},
        // In a CSV a decimal comma cuts its amount in two: the amount is named, not the shift.
        {"ImporteConComaDecimalEnUnCsv", {{"p.csv", reemplazar(separado_por_comas, ",200.50,", ",200,50,")}},
         valor_ilegible,
         [](const auto& r) {
             // The cut gives 42 fields, and joining 200 with 50 brings the line back to 41 with
             // its columns in place. The corrected form in the message, 200.50, is built from the
             // two pieces.
             return "La línea 2 de '" + r[0] +
                    "' tiene en 'BI Gravado DGNG' «200,50», que no es un importe: SUNAT lo escribe con punto "
                    "decimal (200.50), y en un CSV la coma lo parte en dos campos.";
         }},
        {"DosImportesConComaDecimalEnUnCsv",
         {{"p.csv", reemplazar(separado_por_comas, ",200.50,36.09,", ",200,50,36,09,")}}, valor_ilegible,
         [](const auto& r) {
             // Two cuts make 43 fields. The message names the first amount, in line order.
             return "La línea 2 de '" + r[0] +
                    "' tiene en 'BI Gravado DGNG' «200,50», que no es un importe: SUNAT lo escribe con punto "
                    "decimal (200.50), y en un CSV la coma lo parte en dos campos.";
         }},
        {"TipoDeCambioConComaDecimalEnUnCsv", {{"p.csv", reemplazar(separado_por_comas, ",3.705,", ",3,705,")}},
         valor_ilegible,
         [](const auto& r) {
             return "La línea 3 de '" + r[0] +
                    "' tiene en 'Tipo de Cambio' «3,705», que no es un tipo de cambio: SUNAT lo escribe con "
                    "punto decimal (3.705), y en un CSV la coma lo parte en dos campos.";
         }},
        // A comma that groups thousands is no decimal comma: joined, the line would not read.
        {"ImporteConComaDeMilesEnUnCsv", {{"p.csv", reemplazar(separado_por_comas, ",1416.59,", ",1,416.59,")}},
         linea_desalineada,
         [](const auto& r) {
             return "La línea 2 de '" + r[0] +
                    "' tiene 42 campos y el encabezado 41: un ',' de más que no se deja ubicar por su CAR SUNAT "
                    "y su Periodo, y leída así sus columnas quedarían corridas. Quite el ',' de más, que suele "
                    "estar dentro de un nombre.";
         }},
        {"ImporteConTresDecimales", {{"p.txt", compras_con("|200.50|", "|200.505|")}}, valor_ilegible,
         [](const auto& r) {
             // A third decimal other than zero has no place in cents and is refused, not rounded;
             // 0.1000, whose extra digits are zeros, is accepted among the exact amounts tested
             // earlier.
             return "La línea 3 de '" + r[0] + "' tiene en 'BI Gravado DGNG' «200.505», que no es un importe.";
         }},
        {"FechaAlReves", {{"p.txt", compras_con("|02/03/2026|", "|2026-03-02|")}}, valor_ilegible,
         [](const auto& r) {
             return "La línea 3 de '" + r[0] +
                    "' tiene en 'Fecha de emisión' «2026-03-02», que no es una fecha dd/mm/aaaa.";
         }},
        {"FechaQueNoExiste", {{"p.txt", compras_con("|02/03/2026|", "|30/02/2026|")}}, valor_ilegible,
         [](const auto& r) {
             // The form is right and the day is not: February has no 30th, so the date is checked
             // against the calendar and not just by its pattern.
             return "La línea 3 de '" + r[0] +
                    "' tiene en 'Fecha de emisión' «30/02/2026», que no es una fecha dd/mm/aaaa.";
         }},
        {"SinFecha", {{"p.txt", compras_con("|02/03/2026|", "|  |")}}, valor_ilegible,
         [](const auto& r) {
             // Blanks count as nothing, and the message then says that the column is empty instead
             // of quoting a value.
             return "La línea 3 de '" + r[0] +
                    "' no trae nada en 'Fecha de emisión', que debe traer una fecha dd/mm/aaaa.";
         }},
        {"TipoDeCambioConComa", {{"p.txt", compras_con("|PEN|1.000|", "|PEN|1,000|")}}, valor_ilegible,
         [](const auto& r) {
             // In a file cut at '|' the comma stays within its field, so the message quotes the
             // value whole and leaves out the remark about CSV commas.
             return "La línea 3 de '" + r[0] + "' tiene en 'Tipo de Cambio' «1,000», que no es un tipo de cambio.";
         }},
        {"MonedaQueNoEsUnCodigo", {{"p.txt", compras_con("|PEN|1.000|", "|S/|1.000|")}}, valor_ilegible,
         [](const auto& r) {
             return "La línea 3 de '" + r[0] + "' tiene en 'Moneda' «S/», que no es un código de moneda.";
         }},
        {"EstadoQueNoEsUnDigito", {{"p.txt", compras_con("|1||||||1|", "|1||||||anulado|")}}, valor_ilegible,
         [](const auto& r) {
             return "La línea 3 de '" + r[0] +
                    "' tiene en 'Est. Comp.' «anulado», que no es un estado del comprobante (1 o 2).";
         }},
        {"ValorLargoEnElMensaje",
         {{"p.txt", compras_con("|1416.59|", std::string("|") + std::string(500, '9') + "Ñ|")}}, valor_ilegible,
         [](const auto& r) {
             // The value quoted stops at 40 characters and an ellipsis, so a field of hundreds of
             // bytes can't swamp the message.
             return "La línea 3 de '" + r[0] + "' tiene en 'Total CP' «" + std::string(40, '9') +
                    "…», que no es un importe.";
         }},
        {"LineaDeMegabytes",
         {{"p.txt", kEncabezadoCompras + "\n" + reemplazar(kBoletaCompra, "JOSÉ Pérez", std::string(3 << 20, 'x'))}},
         linea_demasiado_larga,
         [](const auto& r) {
             // The line has over 3 MB and no line ending after it, so the limit must hold also for
             // a line that the end of the input closes.
             return "La línea 2 de '" + r[0] + "' pasa de 16,000 bytes: no es una línea de una propuesta de SUNAT.";
         }},
        {"UnMillonDeColumnas", {{"p.txt", un_millon_de_columnas + "\n"}}, linea_demasiado_larga,
         [](const auto& r) {
             return "La línea 1 de '" + r[0] + "' pasa de 16,000 bytes: no es una línea de una propuesta de SUNAT.";
         }},
    };
}

class Rechazo : public ::testing::TestWithParam<CasoRechazo> {};

TEST_P(Rechazo, ConSuMensaje) {
    const CasoRechazo& caso = GetParam();
    const TempDir dir;
    std::vector<fs::path> rutas;
    std::vector<std::string> textos;
    // `rutas` goes to the reader and `textos` to the expected message, filled together so that the
    // same index means the same file in both.
    for (const auto& [nombre, bytes] : caso.archivos) {
        rutas.push_back(dir.file(nombre));
        textos.push_back(rutas.back().string());
        escribir_bytes(rutas.back(), bytes);
    }
    const auto fallo = fallo_de_dos_maneras(rutas);
    // Must stop the test here: the lines below dereference the optional, which is empty when the
    // reader accepted the files.
    ASSERT_TRUE(fallo.has_value());
    EXPECT_EQ(fallo->motivo(), caso.motivo);
    // The whole text is compared, so any change in the wording of a message has to be made here as
    // well.
    EXPECT_EQ(fallo->descripcion(), caso.mensaje(textos));
}

INSTANTIATE_TEST_SUITE_P(Propuestas, Rechazo, ::testing::ValuesIn(rechazos()),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(LeerPropuesta, RechazaLoQueNoSePuedeAbrir) {
    const TempDir dir;
    const std::string falta = dir.file("no_existe.zip").string();
    const std::string carpeta = dir.path().string();
    const fs::path cortado = dir.file("cortado.zip");
    const std::string zip = zip_de(dir.path(), {{"parte1.txt", test::propuesta_de_ventas()}});
    // Thirty bytes take away the 22-byte end record and the last 8 of what precedes it. The file
    // still begins like a ZIP, so it is reported as an invalid archive and not as a text without
    // the right header.
    escribir_bytes(cortado, zip.substr(0, zip.size() - 30));
    const fs::path vacio = dir.file("vacio.zip");
    // An end record alone, 4 bytes of signature and 18 zeros, is a valid archive of zero entries.
    // It opens without error and is refused for having no parts, which is a different reason from
    // the truncated one.
    escribir_bytes(vacio, std::string("PK\x05\x06", 4) + std::string(18, '\0'));

    struct Caso {
        std::string ruta;
        TipoFalloPropuesta motivo;
        std::string mensaje;
    };
    const Caso casos[] = {
        {falta, TipoFalloPropuesta::archivo_no_encontrado, "No se encontró el archivo '" + falta + "'."},
        {carpeta, TipoFalloPropuesta::ilegible,
         "'" + carpeta + "' es una carpeta, no un archivo de la propuesta de SUNAT."},
        {cortado.string(), TipoFalloPropuesta::ilegible,
         std::string("No se pudo abrir '") + cortado.string() + "': no es un archivo ZIP válido."},
        {vacio.string(), TipoFalloPropuesta::no_es_propuesta,
         std::string("'") + vacio.string() + "' es un archivo ZIP sin ninguna parte: no es una propuesta de SUNAT."},
    };
    for (const Caso& c : casos) {
        const auto fallo = fallo_de_dos_maneras({c.ruta});
        ASSERT_TRUE(fallo.has_value()) << c.ruta;
        EXPECT_EQ(fallo->motivo(), c.motivo);
        EXPECT_EQ(fallo->descripcion(), c.mensaje);
    }
    // Called directly, since with no file there is nothing to deliver in two ways. ADD_FAILURE is
    // reached just when the call returns without throwing.
    try {
        leer_propuesta({});
        ADD_FAILURE() << "sin archivos no falló";
    } catch (const FalloPropuesta& f) {
        EXPECT_EQ(f.descripcion(), "No se indicó ningún archivo de la propuesta.");
    }
}

TEST(LeerPropuesta, ElFalloEsDelTipoQueLaCorridaMuestra) {
    const TempDir dir;
    const fs::path ruta = dir.file("p.txt");
    escribir_bytes(ruta, "nada");
    // The catch names the general Fallo type on purpose: an exception that does not derive from it
    // would escape the handler and fail the test. The two blocks check that the proposal's own
    // reasons become the general kinds, an invalid value for a text that is no proposal and a file
    // not found for a path that does not exist.
    try {
        leer_propuesta(std::vector<std::string>{ruta.string()});
        ADD_FAILURE() << "no falló";
    } catch (const Fallo& f) {
        EXPECT_EQ(f.tipo(), TipoFallo::valor_invalido);
    }
    try {
        leer_propuesta(std::vector<std::string>{dir.file("no_existe.txt").string()});
        ADD_FAILURE() << "no falló";
    } catch (const Fallo& f) {
        EXPECT_EQ(f.tipo(), TipoFallo::archivo_no_encontrado);
    }
}

}  // namespace
}  // namespace kestravo
