/*
 * Runs the converter's inspeccionar command on small files in a temporary folder and compares its
 * exit status, standard output and standard error exactly. The tests share one helper, which adds
 * the command's name and keeps the captures in a subfolder of the test's own folder. A readable
 * workbook ends with status 0, a path with no file with 2, and a file that is no workbook with 1.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/convertidor.h"
#include "support/temp_dir.h"
#include "support/xlsx_builder.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;

using Salida = test::SalidaConvertidor;

Salida inspeccionar(const test::TempDir& dir, std::vector<std::string> args) {
    args.insert(args.begin(), "inspeccionar");
    return test::ejecutar_convertidor(args, dir.path() / "capturas");
}

TEST(ComandoInspeccionar, ColumnasYValoresEnLineasJson) {
    test::TempDir dir;
    const fs::path libro = dir.file("libro.xlsx");
    test::XlsxBuilder b;
    b.rows(
        "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>NUMERO DOC.</t></is></c>"
        "<c r=\"B1\" t=\"inlineStr\"><is><t>IGV</t></is></c>"
        "<c r=\"C1\" t=\"inlineStr\"><is><t>NOTA \"A\"</t></is></c></row>"
        "<row r=\"2\"><c r=\"A2\"><v>20123456789</v></c><c r=\"B2\"><v>18</v></c>"
        "<c r=\"C2\" t=\"inlineStr\"><is><t>a\\b</t></is></c></row>"
        "<row r=\"3\"><c r=\"B3\"><v>1.5</v></c><c r=\"C3\" t=\"b\"><v>1</v></c></row>");
    b.write(libro);

    const Salida s = inspeccionar(dir, {"--texto", "NUMERO DOC.", libro.string()});

    EXPECT_EQ(s.estado, 0) << s.err;
    EXPECT_EQ(s.err, "");
    // --texto keeps 20123456789 as text, while the plain 18 becomes the real 18.0. Row 3 has no A3
    // cell: null holds its place, so 1.5 stays under IGV.
    EXPECT_EQ(s.out,
              "{\"columnas\": [\"NUMERO DOC.\", \"IGV\", \"NOTA \\\"A\\\"\"], \"filas\": 2}\n"
              "[[\"texto\", \"20123456789\"], [\"real\", \"18.0\"], [\"texto\", \"a\\\\b\"]]\n"
              "[null, [\"real\", \"1.5\"], [\"booleano\", \"True\"]]\n");
}

TEST(ComandoInspeccionar, LibroQueNoExisteEsUsoIncorrecto) {
    test::TempDir dir;
    const Salida s = inspeccionar(dir, {dir.file("no_existe.xlsx").string()});
    EXPECT_EQ(s.estado, 2);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err, "Error: no existe el libro '" + dir.file("no_existe.xlsx").string() + "'.\n");
}

TEST(ComandoInspeccionar, LibroIlegibleDaSuTipoYDescripcion) {
    test::TempDir dir;
    const fs::path texto = dir.file("datos.xlsx");
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // the command opens it.
    std::ofstream(texto) << "no soy un libro";
    const Salida s = inspeccionar(dir, {texto.string()});
    EXPECT_EQ(s.estado, 1);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err, "Valor inválido: El archivo '" + texto.string() +
                         "' no es un libro de Excel (.xlsx).\n");
}

}  // namespace
}  // namespace kestravo
