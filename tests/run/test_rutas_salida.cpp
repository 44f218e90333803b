/*
 * Checks how the output folder is taken from the workbook's path and how the TXT name is then
 * joined to it. Both steps are tried on text alone, and no file is created. A single table holds
 * the POSIX and the Windows expectation of every case, and casos() keeps the pair that belongs to
 * the system being built for. The parameterized test passes the folder it obtained on to the join,
 * as a caller would.
 */
#include "run/rutas_salida.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kestravo {
namespace {

// The members point to string literals, which last for the whole program, so a case can be copied
// freely.
struct CasoRuta {
    const char* nombre;
    const char* archivo_excel;
    const char* carpeta;  // ruta_salida
    const char* txt;      // the carpeta joined with the TXT file name
};

class RutaDeSalida : public testing::TestWithParam<CasoRuta> {};

// The join receives the folder just computed, not the expected one, so a wrong folder normally
// fails both checks. For "/home/ana/libros/compras.xlsx" the folder is "/home/ana/libros", without
// a final separator, and the join adds one.
TEST_P(RutaDeSalida, CarpetaDelLibroYArchivoEnElla) {
    const CasoRuta& c = GetParam();
    const std::string carpeta = ruta_salida(c.archivo_excel);
    EXPECT_EQ(carpeta, c.carpeta);
    EXPECT_EQ(unir_ruta(carpeta, "LE2012345678920260300080400021112.TXT"), c.txt);
}

// The same cases on both systems; each names what its own system gives.
constexpr bool kWindows = std::filesystem::path::preferred_separator == L'\\';

std::vector<CasoRuta> casos() {
    // Takes both systems' expectations side by side, so a new case has to state what each of them
    // gives.
    const auto caso = [](const char* nombre, const char* archivo, const char* carpeta_posix,
                         const char* txt_posix, const char* carpeta_windows,
                         const char* txt_windows) {
        return kWindows ? CasoRuta{nombre, archivo, carpeta_windows, txt_windows}
                        : CasoRuta{nombre, archivo, carpeta_posix, txt_posix};
    };
    // Also the expected path wherever the folder is empty: joining to an empty folder adds no
    // separator, which would turn a relative name into one at the root.
    constexpr const char* t = "LE2012345678920260300080400021112.TXT";
    // A folder that already ends in a separator, such as "/" or "C:\", gets no second one, and
    // neither does a bare "C:", where a backslash would change the meaning from the drive's
    // current folder to its root. Windows joins with a backslash even after forward slashes, which
    // stay as typed. Some literals are split after \x91 because a hex escape takes in every hex
    // digit that follows, and the "a" of "and" is one.
    return {
        caso("NombreSolo", "compras.xlsx", "", t, "", t),
        caso("Raiz", "/compras.xlsx", "/", "/LE2012345678920260300080400021112.TXT", "/",
             "/LE2012345678920260300080400021112.TXT"),
        caso("Anidada", "/home/ana/libros/compras.xlsx", "/home/ana/libros",
             "/home/ana/libros/LE2012345678920260300080400021112.TXT", "/home/ana/libros",
             "/home/ana/libros\\LE2012345678920260300080400021112.TXT"),
        caso("Relativa", "libros/2026/compras.xlsx", "libros/2026",
             "libros/2026/LE2012345678920260300080400021112.TXT", "libros/2026",
             "libros/2026\\LE2012345678920260300080400021112.TXT"),
        caso("PuntoActual", "./compras.xlsx", ".", "./LE2012345678920260300080400021112.TXT", ".",
             ".\\LE2012345678920260300080400021112.TXT"),
        // On Linux a backslash is a character of the name like any other.
        caso("BarrasInvertidas", "libros\\2026\\compras.xlsx", "", t, "libros\\2026",
             "libros\\2026\\LE2012345678920260300080400021112.TXT"),
        caso("BarrasMezcladas", "libros/2026\\compras.xlsx", "libros",
             "libros/LE2012345678920260300080400021112.TXT", "libros/2026",
             "libros/2026\\LE2012345678920260300080400021112.TXT"),
        caso("SeparadoresRepetidos", "libros//compras.xlsx", "libros",
             "libros/LE2012345678920260300080400021112.TXT", "libros",
             "libros\\LE2012345678920260300080400021112.TXT"),
        caso("RaizDeUnidad", "C:\\x.xlsx", "", t, "C:\\",
             "C:\\LE2012345678920260300080400021112.TXT"),
        caso("CarpetaDeUnidad", "C:\\Datos\\x.xlsx", "", t, "C:\\Datos",
             "C:\\Datos\\LE2012345678920260300080400021112.TXT"),
        caso("UnidadSinRaiz", "C:x.xlsx", "", t, "C:", "C:LE2012345678920260300080400021112.TXT"),
        // A network share keeps its two leading backslashes and stays whole.
        caso("RecursoDeRed", "\\\\servidor\\contabilidad\\x.xlsx", "", t,
             "\\\\servidor\\contabilidad",
             "\\\\servidor\\contabilidad\\LE2012345678920260300080400021112.TXT"),
        caso("CarpetaConEnie", "C:\\Users\\A\xC3\xB1o\\\xC3\x91" "and\xC3\xBA 2026\\compras.xlsx", "",
             t, "C:\\Users\\A\xC3\xB1o\\\xC3\x91" "and\xC3\xBA 2026",
             "C:\\Users\\A\xC3\xB1o\\\xC3\x91" "and\xC3\xBA 2026\\LE2012345678920260300080400021112.TXT"),
        caso("CarpetaConEnieEnLinux", "/home/a\xC3\xB1o/\xC3\x91" "and\xC3\xBA 2026/compras.xlsx",
             "/home/a\xC3\xB1o/\xC3\x91" "and\xC3\xBA 2026",
             "/home/a\xC3\xB1o/\xC3\x91" "and\xC3\xBA 2026/LE2012345678920260300080400021112.TXT",
             "/home/a\xC3\xB1o/\xC3\x91" "and\xC3\xBA 2026",
             "/home/a\xC3\xB1o/\xC3\x91" "and\xC3\xBA 2026\\LE2012345678920260300080400021112.TXT"),
        // Used as typed: blanks belong to the names.
        caso("BlancosEnLaRuta", " libros /compras.xlsx", " libros ",
             " libros /LE2012345678920260300080400021112.TXT", " libros ",
             " libros \\LE2012345678920260300080400021112.TXT"),
    };
}

// The case name becomes part of the test's name, so it must be unique in the table and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Casos, RutaDeSalida, testing::ValuesIn(casos()),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

}  // namespace
}  // namespace kestravo
