/*
 * Builds a small workbook in a temporary folder, passes it to procesar and compares the returned
 * paths, the exact bytes on disk, the folder listing and the recorded notices. The successful
 * cases pin the TXT and a ZIP with the same content beside the workbook. The failing cases show
 * how far a run gets before it stops, and hence which files may remain. Two parameterized fixtures
 * extend Procesar, one for refused texts and one for the file names of each register kind. A last
 * plain test covers the table of kinds and its lookup.
 */
#include "run/procesar.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "registers/archivos_escritos.h"
#include "registers/avisos_grabados.h"
#include "registers/libro_de_compras.h"
#include "registers/plantillas.h"
#include "run/procesar_de_prueba.h"
#include "run/tipos_registro.h"
#include "run/zip_leido.h"
#include "sheet/base/fallo.h"
#include "sheet/leer_hoja.h"
#include "support/temp_dir.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;
using test::Aviso;
using test::con;
using test::fila_tipica_libro;
using test::kLineaTipica;
using test::leer_archivo;

// Compared whole against the recorded notices, so any additional notice also fails the test.
const std::vector<Aviso> kSoloExito = {Aviso::diagnostico("Procesamiento exitoso.")};

void escribir_bytes(const fs::path& ruta, const std::string& bytes) {
    // Binary mode keeps the bytes as given, and the temporary stream is closed at the end of the
    // statement, before procesar opens the file.
    std::ofstream(ruta, std::ios::binary) << bytes;
}

// The description a loader failure gives for `ruta`: the job must show it unchanged.
std::string descripcion_al_leer(const fs::path& ruta) {
    // Gets the text by letting the real loader fail on the same path, so the tests do not repeat
    // its wording. If nothing is thrown, a failure is recorded and the empty string returned.
    try {
        leer_hoja(ruta.string(), {"NUMERO DOC."});
    } catch (const Fallo& f) {
        return f.descripcion();
    }
    ADD_FAILURE() << "leer_hoja no falló con " << ruta;
    return "";
}

using test::kPrefijoCaja;
using test::kRevision;
using test::kTxt;
using test::kZip;
using test::Procesar;
// ---- Success ----

TEST_F(Procesar, TxtYZipJuntoAlLibro) {
    // The second number differs so that the rows are not duplicates of each other.
    const fs::path archivo =
        libro({fila_tipica_libro(), con(fila_tipica_libro(), {{"NUMERO CP", 124}})});

    const ResultadoProceso r = procesar(datos(archivo), avisos_);

    EXPECT_TRUE(r.exito);
    EXPECT_EQ(r.ruta_completa, (dir_.path() / kTxt).string());
    EXPECT_EQ(r.ruta_zip, (dir_.path() / kZip).string());
    // No byte-order mark; CR LF after every line, the last one too.
    EXPECT_EQ(leer_archivo(dir_.file(kTxt)),
              "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|20987654321|"
              "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|PEN|"
              "||||||1||||\r\n"
              "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||124||6|20987654321|"
              "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|PEN|"
              "||||||1||||\r\n");
    // Both RUCs have a wrong check digit, yet the findings go to the report and raise no notice
    // here.
    EXPECT_EQ(avisos_.llamadas, kSoloExito);
    // The complete listing also proves that no temporary file is left behind.
    EXPECT_EQ(archivos(), (std::vector<std::string>{kTxt, kZip, kRevision, "libro.xlsx"}));
}

TEST_F(Procesar, ZipConUnaEntradaDeflateIgualAlTxtYConSuHoraLocal) {
    const ResultadoProceso r = procesar(datos(libro({fila_tipica_libro()})), avisos_);
    ASSERT_TRUE(r.exito);

    const test::ZipLeido zip = test::leer_zip(r.ruta_zip);

    ASSERT_EQ(zip.entradas.size(), 1u);
    const test::EntradaZip& e = zip.entradas[0];
    EXPECT_EQ(e.nombre, kTxt);
    EXPECT_EQ(e.metodo, ZIP_CM_DEFLATE);
    EXPECT_EQ(e.cifrado, ZIP_EM_NONE);
    EXPECT_FALSE(zip.con_comentario);
    EXPECT_EQ(e.contenido, leer_archivo(r.ruta_completa));
    EXPECT_EQ(e.contenido, std::string(kLineaTipica) + "\r\n");

    struct stat st {};
    ASSERT_EQ(::stat(r.ruta_completa.c_str(), &st), 0);
    // DOS time fields carry no time zone and hold the local time of the TXT's last modification.
    EXPECT_EQ(e.hora_dos, test::hora_dos_local(st.st_mtime));
    EXPECT_EQ(e.fecha_dos, test::fecha_dos_local(st.st_mtime));
    // DOS times step by two seconds, so an odd second is rounded down: 13:05:07 reads back as
    // 13:05:06.
    EXPECT_EQ(e.hora, st.st_mtime - st.st_mtime % 2);
}

TEST_F(Procesar, ReemplazaTxtYZipExistentes) {
    const fs::path archivo = libro({fila_tipica_libro()});
    // Longer than the new content, so old bytes left after a write without truncation would show.
    escribir_bytes(dir_.file(kTxt), std::string(4096, 'x') + "\r\n");
    // Not an archive at all: the old file has to be replaced, not opened and extended.
    escribir_bytes(dir_.file(kZip), "esto no es un archivo ZIP");

    const ResultadoProceso r = procesar(datos(archivo), avisos_);

    ASSERT_TRUE(r.exito);
    EXPECT_EQ(leer_archivo(r.ruta_completa), std::string(kLineaTipica) + "\r\n");
    const test::ZipLeido zip = test::leer_zip(r.ruta_zip);
    ASSERT_EQ(zip.entradas.size(), 1u);
    EXPECT_EQ(zip.entradas[0].contenido, std::string(kLineaTipica) + "\r\n");
}

TEST_F(Procesar, RucYPeriodoSinSusBlancosEnNombresYCampos) {
    DatosProceso d = datos(libro({fila_tipica_libro()}));
    d.ruc = " \t20123456789 ";
    // U+00A0 is a non-breaking space, outside the ASCII blanks, and it must go like the others,
    // from the file names as well as from the fields.
    d.periodo = "\u00A0202603\n";

    const ResultadoProceso r = procesar(d, avisos_);

    ASSERT_TRUE(r.exito);
    EXPECT_EQ(r.ruta_completa, (dir_.path() / kTxt).string());
    EXPECT_EQ(r.ruta_zip, (dir_.path() / kZip).string());
    EXPECT_EQ(leer_archivo(r.ruta_completa), std::string(kLineaTipica) + "\r\n");
}

TEST_F(Procesar, ColumnasDelContribuyenteReemplazadasPorLoTecleado) {
    std::vector<std::string> encabezados = test::kPlantillaCompras;
    // Placed in front of the template's columns, so every later column moves three places and has
    // to be found by its header.
    encabezados.insert(encabezados.begin(), {"RUC", "RAZON SOCIAL EMISOR", "PERIODO"});
    const fs::path archivo =
        libro({con(fila_tipica_libro(), {{"RUC", "20999999999"},
                                         {"RAZON SOCIAL EMISOR", "OTRA EMPRESA"},
                                         {"PERIODO", 201901}}),
               con(fila_tipica_libro(), {{"RUC", std::int64_t{10111111111}}})},
              encabezados);

    const ResultadoProceso r = procesar(datos(archivo), avisos_);

    ASSERT_TRUE(r.exito);
    // Neither the sheet's values nor their types matter: a text RUC, a numeric one and empty cells
    // all give way to what was typed.
    EXPECT_EQ(leer_archivo(r.ruta_completa),
              std::string(kLineaTipica) + "\r\n" + kLineaTipica + "\r\n");
}

TEST_F(Procesar, RazonSocialDeSoloBlancosSellaTalCual) {
    DatosProceso d = datos(libro({fila_tipica_libro()}));
    // Unlike the RUC and the period, the company name is not trimmed; its three blanks fill the
    // second field.
    d.razon_social = "   ";

    const ResultadoProceso r = procesar(d, avisos_);

    ASSERT_TRUE(r.exito);
    EXPECT_EQ(leer_archivo(r.ruta_completa),
              "20123456789|   |202603||05/03/2026||01|F001||123||6|20987654321|PROVEEDOR S.R.L.|"
              "100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|PEN|||||||1||||\r\n");
}

// Restores the process's current directory when it goes out of scope.
class DirectorioActual {
public:
    // Saves the old folder before changing to the new one. If the change throws, the object never
    // exists and no restoring takes place.
    explicit DirectorioActual(const fs::path& nuevo) : previo_(fs::current_path()) {
        fs::current_path(nuevo);
    }
    ~DirectorioActual() { fs::current_path(previo_); }
    // A copy would restore the folder a second time.
    DirectorioActual(const DirectorioActual&) = delete;
    DirectorioActual& operator=(const DirectorioActual&) = delete;

private:
    fs::path previo_;
};

TEST_F(Procesar, LibroSinCarpetaEscribeEnElDirectorioActual) {
    libro({fila_tipica_libro()});
    // Declared in the test body, so it is destroyed before the fixture's dir_, and the process
    // leaves the temporary folder while that folder still exists.
    DirectorioActual aqui(dir_.path());

    const ResultadoProceso r = procesar(datos("libro.xlsx"), avisos_);

    ASSERT_TRUE(r.exito);
    // A workbook path without a folder gives bare names, with no ./ in front and no absolute path.
    EXPECT_EQ(r.ruta_completa, kTxt);
    EXPECT_EQ(r.ruta_zip, kZip);
    EXPECT_EQ(archivos(), (std::vector<std::string>{kTxt, kZip, kRevision, "libro.xlsx"}));
}

// ---- Failures after the input checks: shown once, nothing written ----

TEST_F(Procesar, LibroNoReconocidoEsAdvertencia) {
    const fs::path archivo = dir_.file("libro.xlsx");
    // Plain text under an .xlsx name passes the input checks and fails in the loader. An
    // unrecognized format gives one warning box, without the general error.
    escribir_bytes(archivo, "RUC;IGV\n20123456789;18\n");

    const ResultadoProceso r = procesar(datos(archivo), avisos_);

    EXPECT_FALSE(r.exito);
    EXPECT_EQ(avisos_.llamadas,
              std::vector<Aviso>{Aviso::advertencia("Atención", descripcion_al_leer(archivo))});
    EXPECT_EQ(archivos(), std::vector<std::string>{"libro.xlsx"});
}

TEST_F(Procesar, LibroAntiguoEsErrorGeneral) {
    const fs::path archivo = dir_.file("libro.xlsx");
    // The zeros pad the eight leading bytes to 512. The loader refuses this content too, but here
    // its text arrives through the general error, not as a warning.
    escribir_bytes(archivo, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) +
                                std::string(504, '\0'));

    const ResultadoProceso r = procesar(datos(archivo), avisos_);

    EXPECT_FALSE(r.exito);
    EXPECT_EQ(e_del_error_general(), descripcion_al_leer(archivo));
    EXPECT_EQ(archivos(), std::vector<std::string>{"libro.xlsx"});
}

// A folder exists, so it passes the workbook check; reading it fails.
TEST_F(Procesar, CarpetaEnLugarDeLibroEsErrorGeneral) {
    const fs::path archivo = dir_.file("libro.xlsx");
    fs::create_directory(archivo);

    const ResultadoProceso r = procesar(datos(archivo), avisos_);

    EXPECT_FALSE(r.exito);
    EXPECT_EQ(e_del_error_general(), descripcion_al_leer(archivo));
    EXPECT_EQ(archivos(), std::vector<std::string>{"libro.xlsx"});
}

TEST_F(Procesar, SinFechaVto) {
    std::vector<std::string> encabezados = test::kPlantillaCompras;
    // The column is required even though the typical row leaves it empty: without the header the
    // run stops, and the message carries the missing name in quotes.
    std::erase(encabezados, "FECHA VTO");
    const fs::path archivo = libro({fila_tipica_libro()}, encabezados);

    const ResultadoProceso r = procesar(datos(archivo), avisos_);

    EXPECT_FALSE(r.exito);
    // The order counts: the error box first, then the diagnostic, the reverse of a refused row.
    EXPECT_EQ(avisos_.llamadas,
              (std::vector<Aviso>{
                  Aviso::error("Error", "No se pudo procesar el archivo:\n'FECHA VTO'"),
                  Aviso::diagnostico("Error procesando el archivo: 'FECHA VTO'")}));
    EXPECT_EQ(archivos(), std::vector<std::string>{"libro.xlsx"});
}

TEST_F(Procesar, TxtQueEsUnaCarpetaEsErrorGeneralSinZip) {
    const fs::path archivo = libro({fila_tipica_libro()});
    // The folder blocks the TXT, the first output to be written, so neither the ZIP nor the report
    // appears.
    fs::create_directory(dir_.file(kTxt));

    const ResultadoProceso r = procesar(datos(archivo), avisos_);

    EXPECT_FALSE(r.exito);
    EXPECT_NE(e_del_error_general(true).find(dir_.file(kTxt).string()), std::string::npos);
    EXPECT_TRUE(fs::is_directory(dir_.file(kTxt)));
    EXPECT_EQ(archivos(), (std::vector<std::string>{kTxt, "libro.xlsx"}));
}

// The TXT written before the archive failed stays.
TEST_F(Procesar, ZipQueEsUnaCarpetaDejaElTxt) {
    const fs::path archivo = libro({fila_tipica_libro()});
    fs::create_directory(dir_.file(kZip));

    const ResultadoProceso r = procesar(datos(archivo), avisos_);

    EXPECT_FALSE(r.exito);
    EXPECT_NE(e_del_error_general(true).find(dir_.file(kZip).string()), std::string::npos);
    EXPECT_EQ(leer_archivo(dir_.file(kTxt)), std::string(kLineaTipica) + "\r\n");
    EXPECT_TRUE(fs::is_directory(dir_.file(kZip)));
    // A failed archive leaves no report either.
    EXPECT_EQ(archivos(), (std::vector<std::string>{kTxt, kZip, "libro.xlsx"}));
}

// ---- A value that would corrupt the register: the row stage refuses it ----

struct CasoRechazo {
    const char* nombre;
    // Stamped on all rows, so the first data row, Excel row 2, is the one refused.
    const char* razon_tecleada;
    // Goes into the second data row only, hence Fila 3 in the descriptions.
    const char* razon_social_hoja;
    const char* descripcion;
};

// Procesar is a plain fixture without parameters, so WithParamInterface adds GetParam and TEST_P
// support.
class ProcesarFilaRechazada : public Procesar, public testing::WithParamInterface<CasoRechazo> {};

TEST_P(ProcesarFilaRechazada, SoloLaCajaDeErrorDeDatosYNadaEscrito) {
    const CasoRechazo& c = GetParam();
    const fs::path archivo = libro(
        {fila_tipica_libro(), con(fila_tipica_libro(), {{"RAZON SOCIAL", c.razon_social_hoja}})});
    // An earlier register must survive a refused row, which therefore has to be found before the
    // TXT is replaced.
    escribir_bytes(dir_.file(kTxt), "registro anterior\r\n");
    DatosProceso d = datos(archivo);
    d.razon_social = c.razon_tecleada;

    const ResultadoProceso r = procesar(d, avisos_);

    EXPECT_FALSE(r.exito);
    const std::string e = c.descripcion;
    ASSERT_EQ(avisos_.llamadas.size(), 3u);
    EXPECT_EQ(avisos_.llamadas[0], Aviso::diagnostico("Error crítico en la fila: " + e));
    // Only the kind of the second notice is fixed here; its text is left open.
    EXPECT_EQ(avisos_.llamadas[1].tipo, Aviso::Tipo::diagnostico);
    EXPECT_EQ(avisos_.llamadas[2],
              Aviso::error("Error de Datos",
                           "No se pudo procesar: " + e +
                               "\n\nRevisa si hay celdas vacías en columnas numéricas."));
    EXPECT_EQ(leer_archivo(dir_.file(kTxt)), "registro anterior\r\n");
    EXPECT_EQ(archivos(), (std::vector<std::string>{kTxt, "libro.xlsx"}));
}

// Three characters would break the record: the separator itself and both line break characters,
// which share one message. Each is tried in the typed name and in a sheet cell.
INSTANTIATE_TEST_SUITE_P(
    Casos, ProcesarFilaRechazada,
    testing::Values(
        CasoRechazo{"RazonTecleadaConBarra", "MI|EMPRESA", "PROVEEDOR S.R.L.",
                    "Fila 2, columna 'RAZON SOCIAL EMISOR': el texto contiene \"|\", que separa "
                    "los campos del registro."},
        CasoRechazo{"RazonTecleadaConSaltoDeLinea", "MI\nEMPRESA", "PROVEEDOR S.R.L.",
                    "Fila 2, columna 'RAZON SOCIAL EMISOR': el texto contiene un salto de "
                    "línea, que partiría el registro en dos líneas."},
        CasoRechazo{"RazonTecleadaConRetornoDeCarro", "MI\rEMPRESA", "PROVEEDOR S.R.L.",
                    "Fila 2, columna 'RAZON SOCIAL EMISOR': el texto contiene un salto de "
                    "línea, que partiría el registro en dos líneas."},
        CasoRechazo{"RazonSocialConBarra", "MI EMPRESA S.A.C.", "PROVEEDOR|S.R.L.",
                    "Fila 3, columna 'RAZON SOCIAL': el texto contiene \"|\", que separa los "
                    "campos del registro."},
        CasoRechazo{"RazonSocialConSaltoDeLinea", "MI EMPRESA S.A.C.", "PROVEEDOR\nS.R.L.",
                    "Fila 3, columna 'RAZON SOCIAL': el texto contiene un salto de línea, que "
                    "partiría el registro en dos líneas."},
        CasoRechazo{"RazonSocialConRetornoDeCarro", "MI EMPRESA S.A.C.", "PROVEEDOR\rS.R.L.",
                    "Fila 3, columna 'RAZON SOCIAL': el texto contiene un salto de línea, que "
                    "partiría el registro en dos líneas."}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// Empty rows count: the description names the row as the spreadsheet numbers it.
TEST_F(Procesar, FilaRechazadaTrasFilasVaciasNombraSuFilaDeExcel) {
    // The two empty rows occupy rows 3 and 4, so the refused one is row 5, although it is the
    // second row with data.
    const fs::path archivo = libro({fila_tipica_libro(), {}, {},
                                    con(fila_tipica_libro(), {{"RAZON SOCIAL", "A|B"}})});

    const ResultadoProceso r = procesar(datos(archivo), avisos_);

    EXPECT_FALSE(r.exito);
    ASSERT_EQ(avisos_.llamadas.size(), 3u);
    EXPECT_EQ(avisos_.llamadas[0],
              Aviso::diagnostico("Error crítico en la fila: Fila 5, columna 'RAZON SOCIAL': el "
                                 "texto contiene \"|\", que separa los campos del registro."));
    EXPECT_EQ(archivos(), std::vector<std::string>{"libro.xlsx"});
}

// ---- Register kinds ----

struct CasoTipo {
    const char* nombre;
    const char* opcion;
    // The three names share one stem: the ZIP changes the extension and the report adds
    // _revision.xlsx.
    const char* txt;
    const char* zip;
    const char* revision;
};

// Its helper reads GetParam, so it can be used only from TEST_P bodies.
class NombresPorTipo : public Procesar, public testing::WithParamInterface<CasoTipo> {
protected:
    // The kind's template headers, then `filas` rows holding only "TIPO CP" 1.
    fs::path libro_del_tipo(std::size_t filas) {
        std::vector<std::string> encabezados;
        for (const std::string_view h : plantillas(GetParam().opcion)) encabezados.emplace_back(h);
        // With filas at 0 the vector is empty and the sheet keeps only its header.
        return libro(std::vector<test::CeldasLibro>(filas, {{"TIPO CP", 1}}), encabezados);
    }
};

TEST_P(NombresPorTipo, TxtYZipConElCodigoDelTipo) {
    const CasoTipo& c = GetParam();
    DatosProceso d = datos(libro_del_tipo(1));
    d.opcion = c.opcion;

    const ResultadoProceso r = procesar(d, avisos_);

    ASSERT_TRUE(r.exito) << testing::PrintToString(avisos_.llamadas);
    EXPECT_EQ(r.ruta_completa, (dir_.path() / c.txt).string());
    EXPECT_EQ(r.ruta_zip, (dir_.path() / c.zip).string());
    EXPECT_EQ(archivos(), (std::vector<std::string>{c.txt, c.zip, c.revision, "libro.xlsx"}));
    const test::ZipLeido zip = test::leer_zip(r.ruta_zip);
    ASSERT_EQ(zip.entradas.size(), 1u);
    EXPECT_EQ(zip.entradas[0].nombre, c.txt);
}

// Without data rows the purchases and non-domiciled registers give an empty TXT; the
// sales amount adjustment refuses a sheet without rows.
TEST_P(NombresPorTipo, SoloEncabezado) {
    const CasoTipo& c = GetParam();
    DatosProceso d = datos(libro_del_tipo(0));
    d.opcion = c.opcion;

    const ResultadoProceso r = procesar(d, avisos_);

    // Compared as string_view, since == on two const char pointers would compare addresses.
    if (std::string_view(c.opcion) == "Ventas RVIE") {
        EXPECT_FALSE(r.exito);
        // A single warning and no diagnostic, and the folder keeps only the workbook.
        ASSERT_EQ(avisos_.llamadas.size(), 1u) << testing::PrintToString(avisos_.llamadas);
        EXPECT_EQ(avisos_.llamadas[0].tipo, Aviso::Tipo::advertencia);
        EXPECT_EQ(avisos_.llamadas[0].titulo, "Atención");
        EXPECT_EQ(archivos(), std::vector<std::string>{"libro.xlsx"});
    } else {
        ASSERT_TRUE(r.exito) << testing::PrintToString(avisos_.llamadas);
        // Empty means zero bytes, without even a line ending; the archive still holds an entry for
        // it.
        EXPECT_EQ(leer_archivo(dir_.file(c.txt)), "");
        const test::ZipLeido zip = test::leer_zip(dir_.file(c.zip));
        ASSERT_EQ(zip.entradas.size(), 1u);
        EXPECT_EQ(zip.entradas[0].nombre, c.txt);
        EXPECT_EQ(zip.entradas[0].metodo, ZIP_CM_DEFLATE);
        EXPECT_EQ(zip.entradas[0].contenido, "");
    }
}

// All names begin with LE, the RUC 20123456789 and the period 202603; the kinds part after that,
// with 00080400021112, 00080500001112 and 00140400021112.
INSTANTIATE_TEST_SUITE_P(
    Tipos, NombresPorTipo,
    testing::Values(CasoTipo{"Compras", "Compras RCE", "LE2012345678920260300080400021112.TXT",
                             "LE2012345678920260300080400021112.zip",
                             "LE2012345678920260300080400021112_revision.xlsx"},
                    CasoTipo{"NoDomiciliados", "No domiciliados",
                             "LE2012345678920260300080500001112.TXT",
                             "LE2012345678920260300080500001112.zip",
                             "LE2012345678920260300080500001112_revision.xlsx"},
                    CasoTipo{"Ventas", "Ventas RVIE", "LE2012345678920260300140400021112.TXT",
                             "LE2012345678920260300140400021112.zip",
                             "LE2012345678920260300140400021112_revision.xlsx"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });


// The order users see the kinds in, and the columns each loads as text.
TEST(TiposRegistro, OrdenYColumnasDeTexto) {
    const auto tipos = tipos_registro();
    ASSERT_EQ(tipos.size(), 3u);
    EXPECT_EQ(tipos[0].etiqueta, "Compras RCE");
    EXPECT_EQ(std::vector<std::string_view>(tipos[0].columnas_texto.begin(),
                                            tipos[0].columnas_texto.end()),
              std::vector<std::string_view>{"NUMERO DOC."});
    EXPECT_EQ(tipos[1].etiqueta, "No domiciliados");
    EXPECT_TRUE(tipos[1].columnas_texto.empty());
    EXPECT_EQ(tipos[2].etiqueta, "Ventas RVIE");
    EXPECT_EQ(std::vector<std::string_view>(tipos[2].columnas_texto.begin(),
                                            tipos[2].columnas_texto.end()),
              std::vector<std::string_view>{"NUMERO DOC."});

    // Compares addresses: the lookup returns a pointer into the same table that tipos_registro
    // exposes, so the table must stay in place and not be built anew for each call.
    EXPECT_EQ(buscar_tipo_registro("Ventas RVIE"), &tipos[2]);
    // The label must match exactly: another case or a trailing blank yields nullptr, not the
    // closest kind.
    EXPECT_EQ(buscar_tipo_registro("compras"), nullptr);
    EXPECT_EQ(buscar_tipo_registro("Compras RCE "), nullptr);
}

}  // namespace
}  // namespace kestravo
