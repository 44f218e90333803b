// On Windows an output is replaced as a direct write would reach it: a file another program
// holds open, or a read-only one, is refused; attributes stay; folders named with accents
// and "ñ" are reached through the wide-character API.

#include "platform/archivo_de_salida.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/error_de_sistema.h"
#include "platform/rutas.h"
#include "platform/salida_de_prueba.h"
#include "registers/archivos_escritos.h"
#include "support/temp_dir.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;
using test::archivos_en;
using test::escribir_como_salida;
using test::leer_archivo;
using test::motivo_al_escribir;

// GoogleTest builds a new fixture for each test, so no test sees the files of another and the
// folder listings can be compared exactly.
class ArchivoDeSalidaWindows : public testing::Test {
protected:
    test::TempDir dir_;
};

// Excel holds the files it has open without letting others write them.
TEST_F(ArchivoDeSalidaWindows, ArchivoAbiertoEnOtroProgramaSeRechaza) {
    const fs::path destino = dir_.file("registro.TXT");
    std::ofstream(destino) << "anterior";
    // This handle shares reading only: while it is open, another open that asks to write or delete
    // the file fails with a sharing violation.
    HANDLE otro = CreateFileW(destino.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Without the handle the write below would meet no obstacle, and the test would say nothing
    // about sharing.
    ASSERT_NE(otro, INVALID_HANDLE_VALUE);

    const std::string motivo = motivo_al_escribir(destino);

    // Released before the checks, because a handle opened without FILE_SHARE_DELETE also keeps the
    // file from being deleted.
    CloseHandle(otro);
    EXPECT_EQ(motivo, "el archivo está abierto en otro programa");
    EXPECT_EQ(leer_archivo(destino), "anterior");
    // A single name in the listing shows that the refused write left no temporary file beside the
    // old one.
    EXPECT_EQ(archivos_en(dir_.path()), std::vector<std::string>{"registro.TXT"});
}

TEST_F(ArchivoDeSalidaWindows, ArchivoDeSoloLecturaSeRechaza) {
    const fs::path destino = dir_.file("registro.TXT");
    std::ofstream(destino) << "anterior";
    ASSERT_TRUE(SetFileAttributesW(destino.c_str(), FILE_ATTRIBUTE_READONLY));

    const std::string motivo = motivo_al_escribir(destino);

    // Windows does not delete a file marked read-only, so the attribute is cleared once the write
    // has been tried.
    SetFileAttributesW(destino.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(motivo, "permiso denegado");
    EXPECT_EQ(leer_archivo(destino), "anterior");
    EXPECT_EQ(archivos_en(dir_.path()), std::vector<std::string>{"registro.TXT"});
}

TEST_F(ArchivoDeSalidaWindows, ArchivoExistenteConservaSusAtributos) {
    const fs::path destino = dir_.file("registro.TXT");
    std::ofstream(destino) << "anterior";
    ASSERT_TRUE(SetFileAttributesW(destino.c_str(), FILE_ATTRIBUTE_HIDDEN));

    escribir_como_salida(destino, "nuevo");

    EXPECT_EQ(leer_archivo(destino), "nuevo");
    // A newly created file is not hidden by default, so the bit shows that the attribute was
    // carried over to the new contents.
    EXPECT_NE(GetFileAttributesW(destino.c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    EXPECT_EQ(archivos_en(dir_.path()), std::vector<std::string>{"registro.TXT"});
}

TEST_F(ArchivoDeSalidaWindows, CarpetaConAcentosYEnie) {
    // The literal is split after \x91 because a hex escape takes every hex digit that follows, and
    // the "a" of "and" is one.
    const std::string carpeta_utf8 = plataforma::texto_de_ruta(dir_.path()) +
                                     "\\A\xC3\xB1o\\\xC3\x91" "and\xC3\xBA 2026";
    const fs::path carpeta = plataforma::ruta_del_sistema(carpeta_utf8);
    fs::create_directories(carpeta);

    escribir_como_salida(carpeta / L"registro.TXT", "nuevo");

    EXPECT_EQ(leer_archivo(carpeta / L"registro.TXT"), "nuevo");
    // The name is compared as UTF-16 to show that the bytes were read as UTF-8: C3 91 must become
    // the single character U+00D1, and C3 BA must become U+00FA.
    EXPECT_EQ(carpeta.filename().wstring(), L"\u00D1and\u00FA 2026");
}

}  // namespace
}  // namespace kestravo
