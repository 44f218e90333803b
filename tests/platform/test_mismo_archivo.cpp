// Whether two paths, as UTF-8 text, name one file: what keeps a report from being written
// over a file it was made from.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/rutas.h"
#include "support/temp_dir.h"

namespace kestravo::test {
namespace {

struct CasoMismoArchivo {
    const char* nombre;
    const char* a;  // relative to the test's folder, UTF-8
    const char* b;
    bool mismo;
};

void PrintTo(const CasoMismoArchivo& c, std::ostream* os) { *os << c.nombre; }

class MismoArchivoTest : public ::testing::TestWithParam<CasoMismoArchivo> {};

TEST_P(MismoArchivoTest, PorSusNombres) {
    const CasoMismoArchivo& c = GetParam();
    TempDir dir;
    for (const char* nombre : {"Año Ñandú.xlsx", "otro.xlsx"}) {
        std::ofstream(dir.path() / plataforma::ruta_del_sistema(nombre)) << "x";
    }
    const auto en_carpeta = [&](const char* nombre) {
        return plataforma::texto_de_ruta(dir.path()) + "/" + nombre;
    };
    EXPECT_EQ(plataforma::mismo_archivo(en_carpeta(c.a), en_carpeta(c.b)), c.mismo);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, MismoArchivoTest,
    ::testing::Values(
        CasoMismoArchivo{"ElMismoPorOtroCamino", "Año Ñandú.xlsx", "./sub/../Año Ñandú.xlsx", true},
        CasoMismoArchivo{"DosArchivos", "Año Ñandú.xlsx", "otro.xlsx", false},
        CasoMismoArchivo{"QueNoExisteConOtroCamino", "nuevo.xlsx", "./nuevo.xlsx", true},
        CasoMismoArchivo{"UnoQueNoExiste", "Año Ñandú.xlsx", "nuevo.xlsx", false}),
    [](const ::testing::TestParamInfo<CasoMismoArchivo>& caso) {
        return std::string(caso.param.nombre);
    });

}  // namespace
}  // namespace kestravo::test
