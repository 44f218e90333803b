// The conversion job against refusals that only a POSIX system makes this way: a folder
// without write permission, a file-size limit that stops a write halfway, and a folder
// moved while the register is written (Windows refuses to move a folder holding an open
// file).

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "registers/archivos_escritos.h"
#include "run/procesar_de_prueba.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;
using test::Aviso;
using test::fila_tipica_libro;
using test::kPrefijoCaja;
using test::kTxt;
using test::leer_archivo;
using test::Procesar;

TEST_F(Procesar, CarpetaSinPermisoDeEscrituraEsErrorGeneral) {
    if (::geteuid() == 0) GTEST_SKIP() << "root escribe en una carpeta sin permiso de escritura";
    const fs::path archivo = libro({fila_tipica_libro()});
    fs::permissions(dir_.path(), fs::perms::owner_read | fs::perms::owner_exec);

    const ResultadoProceso r = procesar(datos(archivo), avisos_);

    fs::permissions(dir_.path(), fs::perms::owner_all);
    EXPECT_FALSE(r.exito);
    EXPECT_NE(e_del_error_general(true).find(dir_.file(kTxt).string()), std::string::npos);
    EXPECT_EQ(archivos(), std::vector<std::string>{"libro.xlsx"});
}

// A write that fails halfway (here the file-size limit, as a full disk would) leaves the
// register of an earlier run untouched and no temporary file behind.
TEST_F(Procesar, EscrituraFallidaConservaElTxtAnterior) {
    const fs::path archivo = libro({fila_tipica_libro(), fila_tipica_libro()});
    { std::ofstream(dir_.file(kTxt), std::ios::binary) << "anterior\r\n"; }
    const auto senal_previa = std::signal(SIGXFSZ, SIG_IGN);
    rlimit previo{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &previo), 0);
    rlimit limitado = previo;
    limitado.rlim_cur = 100;  // less than two purchases lines
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limitado), 0);

    const ResultadoProceso r = procesar(datos(archivo), avisos_);

    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &previo), 0);
    std::signal(SIGXFSZ, senal_previa);
    EXPECT_FALSE(r.exito);
    EXPECT_NE(e_del_error_general(true).find(dir_.file(kTxt).string()), std::string::npos);
    EXPECT_EQ(leer_archivo(dir_.file(kTxt)), "anterior\r\n");
    EXPECT_EQ(archivos(), (std::vector<std::string>{kTxt, "libro.xlsx"}));
}

// Avisos that take the workbook's folder away once the lines are built, as a user might
// while the run goes on: the temporary TXT, still open, goes with it.
class AvisosQueMuevenLaCarpeta : public test::AvisosGrabados {
public:
    AvisosQueMuevenLaCarpeta(fs::path carpeta, fs::path nueva)
        : carpeta_(std::move(carpeta)), nueva_(std::move(nueva)) {}
    void diagnostico(std::string_view linea) override {
        test::AvisosGrabados::diagnostico(linea);
        fs::rename(carpeta_, nueva_);
    }

private:
    fs::path carpeta_, nueva_;
};

TEST_F(Procesar, CarpetaDesaparecidaEsArchivoNoEncontrado) {
    const fs::path carpeta = dir_.file("libros");
    fs::create_directory(carpeta);
    const fs::path archivo = carpeta / "libro.xlsx";
    fs::rename(libro({fila_tipica_libro()}), archivo);
    const fs::path txt = carpeta / kTxt;
    AvisosQueMuevenLaCarpeta avisos(carpeta, dir_.file("movida"));

    const ResultadoProceso r = procesar(datos(archivo), avisos);

    EXPECT_FALSE(r.exito);
    const auto& ll = avisos.llamadas;
    ASSERT_EQ(ll.size(), 2u);
    EXPECT_EQ(ll[0], Aviso::diagnostico("Procesamiento exitoso."));
    EXPECT_EQ(ll[1].tipo, Aviso::Tipo::error);
    EXPECT_EQ(ll[1].titulo, "Archivo No Encontrado");
    // {e} alone: the system's reason naming the file, without the general box's preamble.
    EXPECT_NE(ll[1].texto.find(txt.string()), std::string::npos) << ll[1].texto;
    EXPECT_EQ(ll[1].texto.rfind(kPrefijoCaja, 0), std::string::npos);
    EXPECT_EQ(test::archivos_en(dir_.file("movida")), std::vector<std::string>{"libro.xlsx"});
}

}  // namespace
}  // namespace kestravo
