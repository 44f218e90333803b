// What a report written ahead leaves behind when it is not confirmed: nothing, neither
// beside its destination nor in the system's temporary folder, where the workbook library
// writes its part. The temporary folder is the one TMPDIR names, here a folder of the test.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "registers/archivos_escritos.h"
#include "registers/libro_de_compras.h"
#include "revision/revision.h"
#include "run/escribir_revision.h"
#include "run/procesar_de_prueba.h"
#include "support/temp_dir.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;

// TMPDIR set to `carpeta` for as long as it lives, then put back.
class CarpetaTemporal {
public:
    explicit CarpetaTemporal(const fs::path& carpeta) {
        if (const char* antes = ::getenv("TMPDIR")) previa_ = antes;
        ::setenv("TMPDIR", carpeta.c_str(), 1);
    }
    ~CarpetaTemporal() {
        if (previa_) {
            ::setenv("TMPDIR", previa_->c_str(), 1);
        } else {
            ::unsetenv("TMPDIR");
        }
    }
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;

private:
    std::optional<std::string> previa_;
};

Revision con_observaciones(std::size_t cuantas) {
    Revision r;
    for (std::size_t i = 0; i < cuantas; ++i) {
        r.observaciones.push_back({i + 2, "IGV", r.textos.guardar(std::to_string(i)), "igv",
                                   Gravedad::revisar, r.textos.guardar(std::string(200, 'm'))});
    }
    r.resumen = {{.tipo_cp = "TOTAL"}};
    return r;
}

class RevisionSinConfirmar : public testing::Test {
protected:
    test::TempDir destino_;
    test::TempDir temporal_;
    CarpetaTemporal tmpdir_{temporal_.path()};
    std::string ruta_ = destino_.file("informe.xlsx").string();
};

TEST_F(RevisionSinConfirmar, DescartadaNoDejaNada) {
    auto preparada = preparar_revision(con_observaciones(20'000), ruta_);
    ASSERT_NE(preparada, nullptr);
    EXPECT_EQ(test::archivos_en(temporal_.path()), std::vector<std::string>{});

    preparada.reset();

    EXPECT_EQ(test::archivos_en(destino_.path()), std::vector<std::string>{});
}

// Asked to stop, the writer gives nothing, and leaves nothing of what it had begun.
TEST_F(RevisionSinConfirmar, DetenidaNoDaNadaNiDejaNada) {
    std::stop_source parar;
    parar.request_stop();

    EXPECT_EQ(preparar_revision(con_observaciones(20'000), ruta_, parar.get_token()), nullptr);

    EXPECT_EQ(test::archivos_en(destino_.path()), std::vector<std::string>{});
    EXPECT_EQ(test::archivos_en(temporal_.path()), std::vector<std::string>{});
}

TEST_F(RevisionSinConfirmar, ConfirmadaQuedaSoloEnSuDestino) {
    preparar_revision(con_observaciones(20'000), ruta_)->confirmar();

    EXPECT_EQ(test::archivos_en(destino_.path()), std::vector<std::string>{"informe.xlsx"});
    EXPECT_EQ(test::archivos_en(temporal_.path()), std::vector<std::string>{});
}

// A conversion whose last row is refused while its report, of an observation or two on
// every row, is being written: no report, and nothing of it anywhere.
TEST_F(RevisionSinConfirmar, ConversionFallidaNoDejaInforme) {
    std::vector<test::CeldasLibro> filas(3000, test::fila_tipica_libro());
    filas.push_back(test::con(test::fila_tipica_libro(), {{"RAZON SOCIAL", "A|B"}}));
    const fs::path libro = destino_.file("libro.xlsx");
    test::write_workbook(libro, test::filas_del_libro(filas, test::kPlantillaCompras));
    test::AvisosGrabados avisos;

    const ResultadoProceso r = procesar(
        {libro.string(), "Compras RCE", "20123456789", "202603", "MI EMPRESA S.A.C."}, avisos);

    EXPECT_FALSE(r.exito);
    EXPECT_EQ(test::archivos_en(destino_.path()), std::vector<std::string>{"libro.xlsx"});
    EXPECT_EQ(test::archivos_en(temporal_.path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace kestravo
