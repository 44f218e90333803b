// An output replaced under a temporary name keeps the promises of a direct write: what a
// direct open refuses is refused, modes and links are kept, and nothing is left behind.

#include "platform/archivo_de_salida.h"

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/error_de_sistema.h"
#include "platform/salida_de_prueba.h"
#include "registers/archivos_escritos.h"
#include "support/temp_dir.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;
using plataforma::ArchivoDeSalida;
using plataforma::ErrorDeSistema;
using test::archivos_en;
using test::escribir_como_salida;
using test::leer_archivo;


mode_t modo(const fs::path& ruta) {
    struct stat estado {};
    EXPECT_EQ(::stat(ruta.c_str(), &estado), 0) << ruta;
    return estado.st_mode & 07777;
}

// What `accion` returns when run by an ordinary user (nobody) rather than root, who may
// write any file; run directly when the tests already run as such a user.
std::string como_usuario_comun(const std::function<std::string()>& accion) {
    if (::geteuid() != 0) return accion();
    int tubo[2];
    if (::pipe(tubo) != 0) return "pipe falló";
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::close(tubo[0]);
        std::string resultado = "no se pudo dejar de ser root";
        if (::setgroups(0, nullptr) == 0 && ::setgid(65534) == 0 && ::setuid(65534) == 0) {
            resultado = accion();
        }
        [[maybe_unused]] const auto n = ::write(tubo[1], resultado.data(), resultado.size());
        ::_exit(0);
    }
    ::close(tubo[1]);
    std::string resultado;
    char trozo[256];
    for (ssize_t n; (n = ::read(tubo[0], trozo, sizeof trozo)) > 0;) resultado.append(trozo, n);
    ::close(tubo[0]);
    ::waitpid(hijo, nullptr, 0);
    return resultado;
}

class ArchivoDeSalidaPosix : public testing::Test {
protected:
    test::TempDir dir_;
};

TEST_F(ArchivoDeSalidaPosix, ReemplazaElContenidoYConservaElModo) {
    const fs::path destino = dir_.file("registro.TXT");
    std::ofstream(destino) << "anterior";
    ASSERT_EQ(::chmod(destino.c_str(), 0604), 0);

    escribir_como_salida(destino, "nuevo");

    EXPECT_EQ(leer_archivo(destino), "nuevo");
    EXPECT_EQ(modo(destino), 0604u);
    EXPECT_EQ(archivos_en(dir_.path()), std::vector<std::string>{"registro.TXT"});
}

// A new output gets what any new file gets: 0666 less the umask, not a fixed mode.
TEST_F(ArchivoDeSalidaPosix, ArchivoNuevoTomaLaMascaraDelProceso) {
    for (const mode_t mascara : {mode_t{027}, mode_t{0}, mode_t{022}}) {
        const mode_t previa = ::umask(mascara);
        const fs::path destino = dir_.file("nuevo" + std::to_string(mascara) + ".TXT");
        escribir_como_salida(destino, "x");
        ::umask(previa);
        EXPECT_EQ(modo(destino), 0666u & ~mascara) << "umask " << std::oct << mascara;
    }
}

TEST_F(ArchivoDeSalidaPosix, UnEnlaceSeEscribeATravesDeEl) {
    fs::create_directory(dir_.file("real"));
    std::ofstream(dir_.file("real") / "registro.TXT") << "anterior";
    fs::create_symlink("real/registro.TXT", dir_.file("enlace.TXT"));
    fs::create_symlink("real/nuevo.TXT", dir_.file("colgante.TXT"));  // names nothing yet

    escribir_como_salida(dir_.file("enlace.TXT"), "nuevo");
    escribir_como_salida(dir_.file("colgante.TXT"), "creado");

    EXPECT_TRUE(fs::is_symlink(dir_.file("enlace.TXT")));
    EXPECT_TRUE(fs::is_symlink(dir_.file("colgante.TXT")));
    EXPECT_EQ(leer_archivo(dir_.file("real") / "registro.TXT"), "nuevo");
    EXPECT_EQ(leer_archivo(dir_.file("real") / "nuevo.TXT"), "creado");
    EXPECT_EQ(archivos_en(dir_.file("real")), (std::vector<std::string>{"nuevo.TXT", "registro.TXT"}));
}

// What a direct open for writing refuses is refused before anything is written; the file
// stays as it was and no temporary file is left.
TEST_F(ArchivoDeSalidaPosix, ArchivoDeSoloLecturaSeRechaza) {
    ASSERT_EQ(::chmod(dir_.path().c_str(), 0777), 0);
    const fs::path destino = dir_.file("registro.TXT");
    std::ofstream(destino) << "anterior";
    ASSERT_EQ(::chmod(destino.c_str(), 0444), 0);

    const std::string resultado = como_usuario_comun([&] {
        try {
            escribir_como_salida(destino, "nuevo");
        } catch (const ErrorDeSistema& e) {
            return (e.no_encontrado() ? "no encontrado: " : "") + e.motivo();
        }
        return std::string("escrito");
    });

    EXPECT_EQ(resultado, "permiso denegado");
    EXPECT_EQ(leer_archivo(destino), "anterior");
    EXPECT_EQ(archivos_en(dir_.path()), std::vector<std::string>{"registro.TXT"});
}

TEST_F(ArchivoDeSalidaPosix, FallosConSuMotivo) {
    fs::create_directory(dir_.file("carpeta.TXT"));
    struct Caso {
        fs::path destino;
        const char* motivo;
        bool no_encontrado;
    };
    for (const Caso& c : {Caso{dir_.file("falta") / "registro.TXT", "no existe el archivo o la carpeta", true},
                          Caso{dir_.file("carpeta.TXT"), "es una carpeta", false}}) {
        try {
            escribir_como_salida(c.destino, "x");
            ADD_FAILURE() << "escrito: " << c.destino;
        } catch (const ErrorDeSistema& e) {
            EXPECT_EQ(e.motivo(), c.motivo) << c.destino;
            EXPECT_EQ(e.no_encontrado(), c.no_encontrado) << c.destino;
        }
    }
    EXPECT_EQ(archivos_en(dir_.path()), std::vector<std::string>{"carpeta.TXT"});
}

// Until confirmed, nothing is in place: an abandoned write leaves neither the new file nor
// its temporary one, and the earlier file stays.
TEST_F(ArchivoDeSalidaPosix, SinConfirmarNoQuedaNada) {
    const fs::path destino = dir_.file("registro.TXT");
    std::ofstream(destino) << "anterior";
    {
        ArchivoDeSalida archivo(destino.string());
        archivo.escribir("a medias");
        EXPECT_EQ(archivos_en(dir_.path()).size(), 2u);
    }
    EXPECT_EQ(leer_archivo(destino), "anterior");
    EXPECT_EQ(archivos_en(dir_.path()), std::vector<std::string>{"registro.TXT"});
}

}  // namespace
}  // namespace kestravo
