#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/xlsx_builder.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;

struct Salida {
    int estado;
    std::string out;
    std::string err;
};

std::string leer(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

std::string entre_comillas(const std::string& s) {
    std::string r = "'";
    for (char c : s) {
        if (c == '\'') r.append("'\\''");
        else r.push_back(c);
    }
    return r.append(1, '\'');
}

Salida inspeccionar(const test::TempDir& dir, const std::vector<std::string>& args) {
    std::string comando = entre_comillas(KESTRAVO_CONVERT_BIN);
    comando.append(" inspeccionar");
    for (const std::string& a : args) comando.append(1, ' ').append(entre_comillas(a));
    comando.append(" >").append(entre_comillas(dir.file("out").string()));
    comando.append(" 2>").append(entre_comillas(dir.file("err").string()));
    const int estado = std::system(comando.c_str());
    return {WEXITSTATUS(estado), leer(dir.file("out")), leer(dir.file("err"))};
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
    std::ofstream(texto) << "no soy un libro";
    const Salida s = inspeccionar(dir, {texto.string()});
    EXPECT_EQ(s.estado, 1);
    EXPECT_EQ(s.out, "");
    EXPECT_EQ(s.err, "Valor inválido: El archivo '" + texto.string() +
                         "' no es un libro de Excel (.xlsx).\n");
}

}  // namespace
}  // namespace kestravo
