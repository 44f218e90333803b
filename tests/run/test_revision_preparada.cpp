// The report a conversion writes ahead: its observations' rows are written apart from the
// workbook library, which writes the rest; read back, it must be the workbook the library
// writes alone.

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "revision/revision.h"
#include "run/escribir_revision.h"
#include "run/zip_leido.h"
#include "support/temp_dir.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;

// Texts the library treats apart: markup, control characters (escaped, or a NUL that ends
// its C string), white space at either end (kept with xml:space), a text longer than a
// cell (cut inside no character) and an empty one (no cell at all).
std::vector<std::string> textos_dificiles() {
    std::string largo(32'766, 'a');
    for (int i = 0; i < 10; ++i) largo += "ñ";
    return {"texto llano",
            "Ñandú, áéíóú y ü",
            "A&B <c> \"d\" 'e' ]]>",
            "&amp; ya escapado",
            "\x01 al inicio",
            "al final \x1F",
            "tabulador\tdentro",
            "salto\ndentro",
            "\rretorno al inicio",
            "retorno al final\r",
            "\x0B vertical y \x0C página",
            " espacio al inicio",
            "espacio al final ",
            "\ttabulador al inicio",
            "salto al final\n",
            "borrar \x7F se queda",
            "_x0041_ tal cual",
            std::string("antes\0después", 14),
            std::string("\0oculto", 7),
            "",
            largo};
}

// `cuantas` observations that go through every difficult text in every text column, and
// whose rows number from 0 (the taxpayer's data) to past what a double holds exactly.
Revision revision_de_prueba(std::size_t cuantas, std::size_t largo_mensaje = 0) {
    const std::vector<std::string> dificiles = textos_dificiles();
    constexpr std::size_t kFilas[] = {0, 2, 3, 1'048'576, 10'000'000'000'000'001u};
    Revision r;
    for (std::size_t i = 0; i < cuantas; ++i) {
        const std::string& a = dificiles[i % dificiles.size()];
        const std::string& b = dificiles[(i / dificiles.size() + i) % dificiles.size()];
        const std::string mensaje = b + " " + std::to_string(i) + std::string(largo_mensaje, 'x');
        r.observaciones.push_back({i < std::size(kFilas) ? kFilas[i] : i + 2, r.textos.guardar(b),
                                   r.textos.guardar(a), i % 3 == 0 ? "ruc-contraparte" : "igv",
                                   i % 2 == 0 ? Gravedad::rechazo : Gravedad::revisar,
                                   r.textos.guardar(mensaje)});
    }
    r.resumen = {{.tipo_cp = "01", .documentos = 3, .base = 123456, .igv = 22222, .total = 145678},
                 {.tipo_cp = "TOTAL", .documentos = 3, .base = 123456, .igv = 22222, .total = 145678}};
    return r;
}

struct CasoPreparada {
    const char* nombre;
    std::size_t observaciones;
    std::size_t largo_mensaje;
};

class RevisionPreparadaIgualALaBiblioteca : public testing::TestWithParam<CasoPreparada> {};

TEST_P(RevisionPreparadaIgualALaBiblioteca, MismasPartesYMismosBytes) {
    const CasoPreparada& c = GetParam();
    test::TempDir dir;
    const fs::path sola = dir.file("biblioteca.xlsx");
    const fs::path preparada = dir.file("preparada.xlsx");

    escribir_revision(revision_de_prueba(c.observaciones, c.largo_mensaje), sola.string());
    auto archivo = preparar_revision(revision_de_prueba(c.observaciones, c.largo_mensaje), preparada.string());
    ASSERT_NE(archivo, nullptr);
    archivo->confirmar();

    const test::ZipLeido esperado = test::leer_zip(sola);
    const test::ZipLeido leido = test::leer_zip(preparada);
    ASSERT_EQ(leido.entradas.size(), esperado.entradas.size());
    for (std::size_t i = 0; i < esperado.entradas.size(); ++i) {
        const test::EntradaZip& e = esperado.entradas[i];
        SCOPED_TRACE(e.nombre);
        EXPECT_EQ(leido.entradas[i].nombre, e.nombre);
        EXPECT_EQ(leido.entradas[i].metodo, e.metodo);
        // The workbook's creation time, to the second.
        if (e.nombre == "docProps/core.xml") continue;
        EXPECT_TRUE(leido.entradas[i].contenido == e.contenido);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RevisionPreparadaIgualALaBiblioteca,
    testing::Values(CasoPreparada{"SinObservaciones", 0, 0},
                    // The library writes the last row itself: here it is the only one.
                    CasoPreparada{"UnaObservacion", 1, 0}, CasoPreparada{"DosObservaciones", 2, 0},
                    CasoPreparada{"TodosLosTextosDificiles", 21 * 21, 0},
                    // Several batches of rows and several pieces of the deflated sheet.
                    CasoPreparada{"VariasPiezas", 6000, 400}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

std::string hoja_de_observaciones(const fs::path& libro) {
    for (const test::EntradaZip& e : test::leer_zip(libro).entradas) {
        if (e.nombre == "xl/worksheets/sheet1.xml") return e.contenido;
    }
    ADD_FAILURE() << "falta la hoja de observaciones";
    return "";
}

// A worksheet holds 1,048,575 rows below its header: as many observations fill it, one more
// leaves a row to say how many did not fit. The sheet's last row is the library's either way,
// and the rows before it are written apart.
TEST(RevisionPreparada, HojaLlenaYHojaQueNoLasTieneTodas) {
    constexpr std::size_t kCaben = 1'048'575;
    test::TempDir dir;
    for (const std::size_t cuantas : {kCaben, kCaben + 1}) {
        SCOPED_TRACE(cuantas);
        Revision r;
        for (std::size_t i = 0; i < cuantas; ++i) {
            r.observaciones.push_back({i + 2, "IGV", {}, "igv", Gravedad::revisar, {}});
        }
        r.resumen = {{.tipo_cp = "TOTAL"}};
        const fs::path ruta = dir.file("informe.xlsx");
        preparar_revision(std::move(r), ruta.string())->confirmar();

        const std::string hoja = hoja_de_observaciones(ruta);
        EXPECT_NE(hoja.find("<dimension ref=\"A1:F1048576\"/>"), std::string::npos);
        const std::size_t fin = hoja.find("</sheetData>");
        ASSERT_NE(fin, std::string::npos);
        const std::string_view filas = std::string_view(hoja).substr(0, fin);
        const std::string_view esperado =
            cuantas == kCaben
                ? "<row r=\"1048575\"><c r=\"A1048575\"><v>1048575</v></c>"
                  "<c r=\"B1048575\" t=\"inlineStr\"><is><t>IGV</t></is></c>"
                  "<c r=\"D1048575\" t=\"inlineStr\"><is><t>igv</t></is></c>"
                  "<c r=\"E1048575\" t=\"inlineStr\"><is><t>revisar</t></is></c></row>"
                  "<row r=\"1048576\"><c r=\"A1048576\"><v>1048576</v></c>"
                  "<c r=\"B1048576\" t=\"inlineStr\"><is><t>IGV</t></is></c>"
                  "<c r=\"D1048576\" t=\"inlineStr\"><is><t>igv</t></is></c>"
                  "<c r=\"E1048576\" t=\"inlineStr\"><is><t>revisar</t></is></c></row>"
                : "<row r=\"1048575\"><c r=\"A1048575\"><v>1048575</v></c>"
                  "<c r=\"B1048575\" t=\"inlineStr\"><is><t>IGV</t></is></c>"
                  "<c r=\"D1048575\" t=\"inlineStr\"><is><t>igv</t></is></c>"
                  "<c r=\"E1048575\" t=\"inlineStr\"><is><t>revisar</t></is></c></row>"
                  "<row r=\"1048576\"><c r=\"F1048576\" s=\"1\" t=\"inlineStr\"><is><t>2 "
                  "observaciones más no caben en esta hoja: la revisión en la línea de "
                  "comandos las da todas.</t></is></c></row>";
        EXPECT_TRUE(filas.ends_with(esperado)) << filas.substr(filas.size() - esperado.size());
    }
}

}  // namespace
}  // namespace kestravo
