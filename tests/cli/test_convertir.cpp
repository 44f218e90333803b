// kestravo-convert convertir run as a user runs it: a separate process, its exit status,
// and what it leaves on standard output, standard error and disk.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "registers/libro_de_compras.h"
#include "support/convertidor.h"
#include "support/temp_dir.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;
using test::con;
using test::fila_tipica_libro;
using test::kLineaTipica;
using test::leer_archivo;

// Runs the converter as a separate process and compares its exit status, both output streams and
// the files left beside the workbook. The main fixture writes a workbook, converts it and lists
// the directory; a derived one repeats the run with a write-protected output, and a third suite
// sends bad command lines without any workbook. Status 0 means the outputs were written, 2 that
// the input or command line was refused, and 1 that the job failed later. Tests alter one thing in
// a typical purchase row or in the default arguments, so the expected text depends on both.
constexpr const char* kTxt = "LE2012345678920260300080400021112.TXT";
// The three output names share one stem, which starts with LE, the RUC 20123456789 and the period
// 202603. Changing the default RUC or the period in `convertir` means changing these names as
// well.
constexpr const char* kZip = "LE2012345678920260300080400021112.zip";
constexpr const char* kRevision = "LE2012345678920260300080400021112_revision.xlsx";

using Salida = test::SalidaConvertidor;

// The converter run with `args`, its standard output and error caught in `consola`.
Salida ejecutar(const test::TempDir& consola, const std::vector<std::string>& args,
                bool como_usuario_comun = false) {
    return test::ejecutar_convertidor(args, consola.path(), como_usuario_comun);
}

// The outputs are written beside the workbook in dir_, while the console capture goes to consola_,
// so a listing of dir_ shows just the workbook and what the run produced.
class Convertir : public testing::Test {
protected:

    // `convertir` of the workbook `libro` for period 202603.
    Salida convertir(const fs::path& libro, const std::string& ruc = "20123456789",
                     const std::string& razon_social = "MI EMPRESA S.A.C.",
                     const std::string& registro = "Compras RCE") const {
        // Each value is an argument of its own, so an empty company name or a RUC with blanks
        // reaches the program as it stands, with no shell to strip it.
        return ejecutar(consola_,
                        {"convertir", "--registro", registro, "--ruc", ruc, "--periodo", "202603",
                         "--razon-social", razon_social, libro.string()},
                        como_usuario_comun_);
    }

    // Passing a shorter list of titles gives a workbook that lacks a column; the default is the
    // full purchases template.
    fs::path libro(const std::vector<test::CeldasLibro>& filas,
                   const std::vector<std::string>& encabezados = test::kPlantillaCompras) const {
        const fs::path ruta = dir_.file("libro.xlsx");
        test::write_workbook(ruta, test::filas_del_libro(filas, encabezados));
        return ruta;
    }

    std::vector<std::string> archivos() const { return test::archivos_en(dir_.path()); }

    test::TempDir dir_;
    test::TempDir consola_;
    // Left false except where file permissions are under test, since root is not held back by
    // them.
    bool como_usuario_comun_ = false;
};

// One observation is said in the singular: only the taxpayer's RUC is wrong here.
TEST_F(Convertir, UnaObservacionEnSingular) {
    // The supplier here has a correct check digit, unlike the one in the typical row, so a single
    // observation remains.
    const Salida s = convertir(libro({con(fila_tipica_libro(), {{"NUMERO DOC.", "20987654326"}})}));
    EXPECT_EQ(s.estado, 0);
    // The leading line break ties the match to the start of a line, and the singular forms would
    // not be found in a plural message.
    EXPECT_NE(s.out.find("\nRevisión: 1 observación (1 rechazo probable): "), std::string::npos)
        << s.out;
}

TEST_F(Convertir, LibroDeComprasDaTxtYZip) {
    const fs::path archivo =
        libro({fila_tipica_libro(), con(fila_tipica_libro(), {{"NUMERO CP", 124}})});

    const Salida s = convertir(archivo);

    EXPECT_EQ(s.estado, 0);
    // Observations do not fail the run: the status stays 0, standard error stays empty and the
    // review is announced on standard output. The three fit one for the taxpayer's RUC, given
    // once, and one for the supplier's RUC on each of the two rows.
    EXPECT_EQ(s.err, "");
    // The taxpayer's RUC and the supplier's have wrong check digits: the review says so.
    EXPECT_EQ(s.out, "Procesamiento exitoso.\nTXT: " + dir_.file(kTxt).string() +
                         "\nZIP: " + dir_.file(kZip).string() +
                         "\nRevisión: 3 observaciones (3 rechazos probables): " +
                         dir_.file(kRevision).string() + "\n");
    // The rows keep the order of the workbook and each ends in CRLF, the last included. They
    // differ only in the number, 123 and 124, and amounts always show two decimals.
    EXPECT_EQ(leer_archivo(dir_.file(kTxt)),
              "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|20987654321|"
              "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|PEN|"
              "||||||1||||\r\n"
              "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||124||6|20987654321|"
              "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|PEN|"
              "||||||1||||\r\n");
    // The listing comes sorted by byte value, so the upper-case LE names precede libro.xlsx and
    // the dot in .TXT and .zip precedes the underscore in _revision.
    EXPECT_EQ(archivos(), (std::vector<std::string>{kTxt, kZip, kRevision, "libro.xlsx"}));
}

TEST_F(Convertir, AliasYRucConBlancos) {
    const Salida s = convertir(libro({fila_tipica_libro()}), " 20123456789 ", "MI EMPRESA S.A.C.",
                               "compras");

    EXPECT_EQ(s.estado, 0) << s.err;
    // Finding the text under kTxt shows that the blanks were trimmed from the RUC in the file name
    // as well as in the first field, and that `compras` selects the same register as "Compras
    // RCE".
    EXPECT_EQ(leer_archivo(dir_.file(kTxt)), std::string(kLineaTipica) + "\r\n");
}

// ---- A failed input check: exit 2 and the "Error Crítico" box ----

TEST_F(Convertir, RucInvalido) {
    // Ten digits, one fewer than a RUC has. The message quotes the value received.
    const Salida s = convertir(libro({fila_tipica_libro()}), "2012345678");

    EXPECT_EQ(s.estado, 2);
    EXPECT_EQ(s.err,
              "Error Crítico: Error en el proceso: El RUC '2012345678' es inválido. Debe tener "
              "exactamente 11 dígitos numéricos.\n");
    EXPECT_EQ(s.out, "");
    // Only the input is there, so the refusal came before any output was created.
    EXPECT_EQ(archivos(), std::vector<std::string>{"libro.xlsx"});
}

TEST_F(Convertir, RazonSocialVacia) {
    const Salida s = convertir(libro({fila_tipica_libro()}), "20123456789", "");

    EXPECT_EQ(s.estado, 2);
    EXPECT_EQ(s.err,
              "Error Crítico: Error en el proceso: Todos los campos son obligatorios. Por favor, "
              "complete la información.\n");
    EXPECT_EQ(s.out, "");
}

TEST_F(Convertir, LibroInexistente) {
    const Salida s = convertir(dir_.file("no-existe.xlsx"));

    EXPECT_EQ(s.estado, 2);
    EXPECT_EQ(s.err, "Error Crítico: Error en el proceso: No se pudo encontrar el archivo en la "
                     "ruta:\n" + dir_.file("no-existe.xlsx").string() + "\n");
    EXPECT_EQ(s.out, "");
}

// ---- The job failed after its checks: exit 1, the box on stderr, nothing written ----

TEST_F(Convertir, SinFechaVto) {
    std::vector<std::string> encabezados = test::kPlantillaCompras;
    // Removes the title from a copy of the template, so the column is missing altogether, which is
    // not the same as an empty cell.
    std::erase(encabezados, "FECHA VTO");

    const Salida s = convertir(libro({fila_tipica_libro()}, encabezados));

    EXPECT_EQ(s.estado, 1);
    EXPECT_EQ(s.err, "Error: No se pudo procesar el archivo:\n'FECHA VTO'\n");
    // A failure inside the job also leaves a line on standard output, whereas the failed input
    // checks above leave it empty.
    EXPECT_EQ(s.out, "Error procesando el archivo: 'FECHA VTO'\n");
    EXPECT_EQ(archivos(), std::vector<std::string>{"libro.xlsx"});
}

TEST_F(Convertir, RazonSocialConBarraRechazaLaFila) {
    // The bar comes from the command line, yet the error is tied to a row: the company name is
    // written in every record, and row 2, the first below the titles, is where it is first met.
    const Salida s = convertir(libro({fila_tipica_libro()}), "20123456789", "MI|EMPRESA");

    const std::string e =
        "Fila 2, columna 'RAZON SOCIAL EMISOR': el texto contiene \"|\", que separa los campos "
        "del registro.";
    EXPECT_EQ(s.estado, 1);
    EXPECT_EQ(s.err, "Error de Datos: No se pudo procesar: " + e +
                         "\n\nRevisa si hay celdas vacías en columnas numéricas.\n");
    // The diagnostic line, then one line of trace.
    const std::string primera = "Error crítico en la fila: " + e + "\n";
    // `rfind` with position 0 looks only at the start, so this is a prefix test; the text of the
    // trace line that follows is left open.
    EXPECT_EQ(s.out.rfind(primera, 0), 0u) << s.out;
    EXPECT_EQ(std::count(s.out.begin(), s.out.end(), '\n'), 2) << s.out;
    EXPECT_EQ(archivos(), std::vector<std::string>{"libro.xlsx"});
}

// An output a direct write could not open is not replaced behind the user's back: the run
// fails with the system's reason, and what was there stays. A read-only TXT stops the run
// before the archive.
struct CasoSoloLectura {
    const char* nombre;
    const char* protegido;
    std::vector<std::string> escritos;  // the outputs this run writes
};

class ConvertirSobreSoloLectura : public Convertir,
                                  public testing::WithParamInterface<CasoSoloLectura> {};

TEST_P(ConvertirSobreSoloLectura, SeRechazaYNadaCambia) {
    const CasoSoloLectura& c = GetParam();
    const fs::path archivo = libro({fila_tipica_libro()});
    const fs::path protegido = dir_.file(c.protegido);
    // The stream closes at the end of this statement, so the file has its content before the next
    // line takes away write permission.
    std::ofstream(protegido) << "anterior";
    fs::permissions(protegido, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    // On POSIX systems replacing a file by renaming another over it needs write permission on the
    // directory, not on the file. With the directory open to all, only the converter's own check
    // can keep the protected file in place.
    fs::permissions(dir_.path(), fs::perms::all);  // the ordinary user may write beside it
    como_usuario_comun_ = true;

    const Salida s = convertir(archivo);

    EXPECT_EQ(s.estado, 1);
    EXPECT_EQ(s.err, "Error: No se pudo procesar el archivo:\nNo se pudo escribir el archivo '" +
                         protegido.string() + "': permiso denegado.\n");
    EXPECT_EQ(leer_archivo(protegido), "anterior");
    // For Txt the directory must hold the TXT and the workbook; for Zip, the TXT, the ZIP and the
    // workbook. The review workbook appears in neither list, so a run stopped at either output
    // must not leave one.
    std::vector<std::string> esperados = c.escritos;
    esperados.push_back(c.protegido);
    esperados.push_back("libro.xlsx");
    std::sort(esperados.begin(), esperados.end());
    EXPECT_EQ(archivos(), esperados);  // no temporary file left
    for (const std::string& escrito : c.escritos) {
        EXPECT_NE(leer_archivo(dir_.file(escrito)), "anterior") << escrito;
    }
}

// The TXT is written before the ZIP, so protecting the ZIP leaves a new TXT behind, while
// protecting the TXT leaves nothing new. The lambda turns `nombre` into the test's suffix, which
// GoogleTest requires to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Casos, ConvertirSobreSoloLectura,
    testing::Values(CasoSoloLectura{"Txt", kTxt, {}}, CasoSoloLectura{"Zip", kZip, {kTxt}}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(Convertir, LibroNoReconocido) {
    const fs::path archivo = dir_.file("libro.xlsx");
    // Plain text under an .xlsx name, so the refusal has to come from the content and not from the
    // extension.
    std::ofstream(archivo) << "RUC;IGV\n";

    const Salida s = convertir(archivo);

    EXPECT_EQ(s.estado, 1);
    EXPECT_EQ(s.err.rfind("Atención: ", 0), 0u) << s.err;
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(archivos(), std::vector<std::string>{"libro.xlsx"});
}

// ---- A wrong command line: exit 2 with the reason and the usage text ----

struct CasoUso {
    const char* nombre;
    std::vector<std::string> args;
    // Just the reason: the test adds "Error: " before it and the start of the usage text after it.
    const char* motivo;
};

class LineaDeComandos : public testing::TestWithParam<CasoUso> {};

TEST_P(LineaDeComandos, IncorrectaSale2ConElUso) {
    const CasoUso& c = GetParam();
    // No fixture here, only a directory for the console capture; the workbook names in the cases
    // are never created, so the command line must be refused before the workbook is looked for.
    test::TempDir consola;

    const Salida s = ejecutar(consola, c.args);

    EXPECT_EQ(s.estado, 2);
    // Checks the start of the text up to the usage heading; the next check looks for the
    // `convertir` synopsis further on, which leaves the rest of the usage text free to change.
    EXPECT_EQ(s.err.rfind(std::string("Error: ") + c.motivo + "\n\nUso:\n", 0), 0u) << s.err;
    EXPECT_NE(s.err.find("kestravo-convert convertir --registro ETIQUETA"), std::string::npos);
    EXPECT_EQ(s.out, "");
}

// Each case breaks one rule and keeps the other arguments complete, so the reason cannot be
// another one. RegistroDesconocido shows that aliases are case-sensitive: `compras` is accepted
// elsewhere, `Compras` is not.
INSTANTIATE_TEST_SUITE_P(
    Casos, LineaDeComandos,
    testing::Values(
        CasoUso{"SinRuc",
                {"convertir", "--registro", "compras", "--periodo", "202603", "--razon-social",
                 "X", "libro.xlsx"},
                "falta --ruc."},
        CasoUso{"SinLibro",
                {"convertir", "--registro", "compras", "--ruc", "20123456789", "--periodo",
                 "202603", "--razon-social", "X"},
                "falta el libro de Excel."},
        CasoUso{"DosLibros",
                {"convertir", "--registro", "compras", "--ruc", "20123456789", "--periodo",
                 "202603", "--razon-social", "X", "a.xlsx", "b.xlsx"},
                "indique un solo libro de Excel."},
        CasoUso{"RegistroDesconocido",
                {"convertir", "--registro", "Compras", "--ruc", "20123456789", "--periodo",
                 "202603", "--razon-social", "X", "libro.xlsx"},
                "registro desconocido 'Compras'; use \"Compras RCE\", \"No domiciliados\" o "
                "\"Ventas RVIE\"."},
        CasoUso{"OpcionDesconocida",
                {"convertir", "--registro", "compras", "--ruc", "20123456789", "--periodo",
                 "202603", "--razon-social", "X", "--zip", "libro.xlsx"},
                "opción desconocida '--zip'."},
        CasoUso{"SinComando", {}, "falta el comando."}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

}  // namespace
}  // namespace kestravo
