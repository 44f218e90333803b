// kestravo-convert plantilla, run as a separate process.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "sheet/leer_hoja.h"
#include "support/convertidor.h"
#include "support/temp_dir.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;

using Salida = test::SalidaConvertidor;
using test::ejecutar_convertidor;

// Runs the command with its captures in "capturas" and its templates in "salidas". The two folders
// are kept apart so that escritos() sees what the command left and not the files of the harness.
class ComandoPlantilla : public testing::Test {
protected:
    Salida ejecutar(const std::vector<std::string>& args) {
        return ejecutar_convertidor(args, dir_.path() / "capturas");
    }
    // Every file written next to the templates (the captures aside).
    std::vector<std::string> escritos() const {
        // Looks at one level only and in no fixed order, and a subfolder would be listed too. The
        // tests ask only whether the result is empty.
        std::vector<std::string> r;
        for (const auto& e : fs::directory_iterator(salidas_)) r.push_back(e.path().filename().string());
        return r;
    }

    // The folder must exist before a test body runs: escritos() throws on a missing folder, and a
    // template written there would fail for want of it.
    void SetUp() override { fs::create_directories(salidas_); }

    // Must stay declared before salidas_, whose initializer reads dir_.path(); members are
    // initialized in order of declaration.
    test::TempDir dir_;
    fs::path salidas_ = dir_.path() / "salidas";
};

// ---- Success: the label or its alias ----

struct CasoEtiqueta {
    // Also the suffix of the generated test's name, so it must be unique in its suite and hold no
    // blanks or punctuation.
    const char* nombre;
    const char* registro;  // as typed after --registro
    const char* opcion;    // the label the message names
    std::size_t columnas;
    const char* primera;
    const char* ultima;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in a failure
// instead of the raw bytes of the struct.
void PrintTo(const CasoEtiqueta& c, std::ostream* os) { *os << c.nombre; }

class PlantillaPorEtiqueta : public ComandoPlantilla,
                             public testing::WithParamInterface<CasoEtiqueta> {};

TEST_P(PlantillaPorEtiqueta, EscribeLaPlantillaYLoAnuncia) {
    const CasoEtiqueta& c = GetParam();
    const fs::path ruta = salidas_ / "plantilla.xlsx";

    // The arguments go as a list, so a label with a blank such as "Compras RCE" is a single
    // argument.
    const Salida s = ejecutar({"plantilla", "--registro", c.registro, ruta.string()});

    EXPECT_EQ(s.estado, 0);
    EXPECT_EQ(s.out, std::string("Plantilla de ") + c.opcion + " generada correctamente.\n");
    EXPECT_EQ(s.err, "");
    const Hoja hoja = leer_hoja(ruta.string(), {});
    // Stops the test on a wrong count, so front() and back() below are not called on an empty
    // list.
    ASSERT_EQ(hoja.columnas().size(), c.columnas);
    EXPECT_EQ(hoja.columnas().front(), c.primera);
    EXPECT_EQ(hoja.columnas().back(), c.ultima);
    EXPECT_EQ(hoja.num_filas(), 0u);
}

// A label and its alias expect the same result: "compras" is announced as "Compras RCE" and gives
// the same 21 columns, from FECHA EMISION to NUMERO REF.
INSTANTIATE_TEST_SUITE_P(
    Etiquetas, PlantillaPorEtiqueta,
    testing::Values(
        CasoEtiqueta{"ComprasRCE", "Compras RCE", "Compras RCE", 21, "FECHA EMISION",
                     "NUMERO REF."},
        CasoEtiqueta{"AliasCompras", "compras", "Compras RCE", 21, "FECHA EMISION",
                     "NUMERO REF."},
        CasoEtiqueta{"NoDomiciliados", "No domiciliados", "No domiciliados", 32, "PERIODO",
                     "APLICACION DEL PENULTIMO PARRAFO"},
        CasoEtiqueta{"AliasNoDomiciliados", "no-domiciliados", "No domiciliados", 32, "PERIODO",
                     "APLICACION DEL PENULTIMO PARRAFO"},
        CasoEtiqueta{"VentasRVIE", "Ventas RVIE", "Ventas RVIE", 27, "FECHA EMISION",
                     "NUMERO REF CP"},
        CasoEtiqueta{"AliasVentas", "ventas", "Ventas RVIE", 27, "FECHA EMISION",
                     "NUMERO REF CP"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST_F(ComandoPlantilla, ReemplazaUnArchivoExistente) {
    const fs::path ruta = salidas_ / "Plantilla_Compras_RCE.xlsx";
    // The old content is no workbook, so the reading below can succeed only if the command
    // replaced it. The stream closes with this statement, before the command runs.
    std::ofstream(ruta, std::ios::binary) << std::string(100000, 'x');

    const Salida s = ejecutar({"plantilla", "--registro", "compras", ruta.string()});

    EXPECT_EQ(s.estado, 0);
    EXPECT_EQ(s.err, "");
    const Hoja hoja = leer_hoja(ruta.string(), {});
    EXPECT_EQ(hoja.columnas().size(), 21u);
    EXPECT_EQ(hoja.num_filas(), 0u);
}

// ---- Failure to write: status 1 and the failure's own description ----

// Standard error carries the one report line and nothing else: scripts read it, and a
// library's own diagnostics would come before it in another language.

TEST_F(ComandoPlantilla, CarpetaInexistenteFallaConSuDescripcion) {
    // Nothing creates the "no_existe" folder. The last check of this test also shows that the
    // command does not create it, since escritos() would list a folder as well as a file.
    const fs::path ruta = salidas_ / "no_existe" / "plantilla.xlsx";

    const Salida s = ejecutar({"plantilla", "--registro", "Ventas RVIE", ruta.string()});

    EXPECT_EQ(s.estado, 1);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err, "Error: No se pudo generar la plantilla: No se pudo escribir el archivo '" +
                         ruta.string() + "': no existe el archivo o la carpeta.\n");
    EXPECT_TRUE(escritos().empty());
}

// ---- A wrong command line: status 2, the reason and the usage text ----

struct CasoUso {
    const char* nombre;
    std::vector<std::string> args;  // after "plantilla"; "@" stands for the output folder
    const char* motivo;
};

void PrintTo(const CasoUso& c, std::ostream* os) { *os << c.nombre; }

class PlantillaMalLlamada : public ComandoPlantilla, public testing::WithParamInterface<CasoUso> {};

TEST_P(PlantillaMalLlamada, Estado2ConMotivoYUso) {
    const CasoUso& c = GetParam();
    std::vector<std::string> args = {"plantilla"};
    for (const std::string& a : c.args) {
        // "@a.xlsx" becomes the path of a.xlsx inside salidas_; an argument without the leading
        // "@" passes as it is. The table is built before the fixture's temporary folder exists, so
        // it cannot hold the real path.
        args.push_back(a.starts_with('@') ? (salidas_ / a.substr(1)).string() : a);
    }

    const Salida s = ejecutar(args);

    EXPECT_EQ(s.estado, 2);
    EXPECT_EQ(s.out, "");
    const std::string inicio = std::string("Error: ") + c.motivo + "\n\nUso:\n";
    // Compares only the beginning, so the usage text may grow without touching these cases. substr
    // shortens itself when the output is shorter than the expected text, which then fails as a
    // plain mismatch.
    EXPECT_EQ(s.err.substr(0, inicio.size()), inicio);
    EXPECT_NE(s.err.find("kestravo-convert plantilla --registro ETIQUETA SALIDA.xlsx"),
              std::string::npos);
    // Holds also for DosSalidas, where the label and the first path would do on their own: the
    // whole line is checked before a file is written.
    EXPECT_TRUE(escritos().empty());
}

// "Ventas" is refused although "ventas" and "Ventas RVIE" are accepted: letter case counts and
// part of a label is not enough. In RegistroSinValor the option comes last, so there is no
// argument left to be its value.
INSTANTIATE_TEST_SUITE_P(
    Casos, PlantillaMalLlamada,
    testing::Values(
        CasoUso{"SinRegistro", {"@a.xlsx"}, "falta --registro."},
        CasoUso{"RegistroSinValor", {"@a.xlsx", "--registro"}, "falta el valor de --registro."},
        CasoUso{"RegistroRepetido",
                {"--registro", "ventas", "--registro", "compras", "@a.xlsx"},
                "--registro aparece más de una vez."},
        CasoUso{"SinSalida", {"--registro", "ventas"}, "falta el archivo de salida."},
        CasoUso{"DosSalidas",
                {"--registro", "ventas", "@a.xlsx", "@b.xlsx"},
                "indique un solo archivo de salida."},
        CasoUso{"EtiquetaDesconocida",
                {"--registro", "Ventas", "@a.xlsx"},
                "registro desconocido 'Ventas'; use \"Compras RCE\", \"No domiciliados\" o "
                "\"Ventas RVIE\"."},
        CasoUso{"OpcionDesconocida",
                {"--registro", "ventas", "--hoja", "@a.xlsx"},
                "opción desconocida '--hoja'."}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

}  // namespace
}  // namespace kestravo
