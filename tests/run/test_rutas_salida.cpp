#include "run/rutas_salida.h"

#include <gtest/gtest.h>

#include <string>

namespace kestravo {
namespace {

struct CasoRuta {
    const char* nombre;
    const char* archivo_excel;
    const char* carpeta;  // ruta_salida
    const char* txt;      // the carpeta joined with the TXT file name
};

class RutaDeSalida : public testing::TestWithParam<CasoRuta> {};

TEST_P(RutaDeSalida, CarpetaDelLibroYArchivoEnElla) {
    const CasoRuta& c = GetParam();
    const std::string carpeta = ruta_salida(c.archivo_excel);
    EXPECT_EQ(carpeta, c.carpeta);
    EXPECT_EQ(unir_ruta(carpeta, "LE2012345678920260300080400021112.TXT"), c.txt);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RutaDeSalida,
    testing::Values(
        CasoRuta{"NombreSolo", "compras.xlsx", "", "LE2012345678920260300080400021112.TXT"},
        CasoRuta{"Raiz", "/compras.xlsx", "/", "/LE2012345678920260300080400021112.TXT"},
        CasoRuta{"Anidada", "/home/ana/libros/compras.xlsx", "/home/ana/libros",
                 "/home/ana/libros/LE2012345678920260300080400021112.TXT"},
        CasoRuta{"Relativa", "libros/2026/compras.xlsx", "libros/2026",
                 "libros/2026/LE2012345678920260300080400021112.TXT"},
        CasoRuta{"PuntoActual", "./compras.xlsx", ".",
                 "./LE2012345678920260300080400021112.TXT"},
        CasoRuta{"BarrasInvertidas", "libros\\2026\\compras.xlsx", "libros\\2026",
                 "libros\\2026/LE2012345678920260300080400021112.TXT"},
        CasoRuta{"BarrasMezcladas", "libros/2026\\compras.xlsx", "libros/2026",
                 "libros/2026/LE2012345678920260300080400021112.TXT"},
        CasoRuta{"SeparadoresRepetidos", "libros//compras.xlsx", "libros",
                 "libros/LE2012345678920260300080400021112.TXT"},
        CasoRuta{"RaizDeUnidad", "C:\\x.xlsx", "C:\\",
                 "C:\\LE2012345678920260300080400021112.TXT"},
        CasoRuta{"CarpetaDeUnidad", "C:\\Datos\\x.xlsx", "C:\\Datos",
                 "C:\\Datos/LE2012345678920260300080400021112.TXT"},
        CasoRuta{"UnidadSinRaiz", "C:x.xlsx", "C:", "C:LE2012345678920260300080400021112.TXT"},
        // Used as typed: blanks belong to the names.
        CasoRuta{"BlancosEnLaRuta", " libros /compras.xlsx", " libros ",
                 " libros /LE2012345678920260300080400021112.TXT"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

}  // namespace
}  // namespace kestravo
