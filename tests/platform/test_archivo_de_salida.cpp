#include "platform/archivo_de_salida.h"

#include <gtest/gtest.h>

#include "registers/archivos_escritos.h"
#include "support/temp_dir.h"

namespace kestravo {
namespace {

// A header written again once what follows it is known: back over the first bytes, then
// on from the end.
TEST(ArchivoDeSalida, IrAUnaPosicionYaEscritaYVolverAlFinal) {
    test::TempDir dir;
    const auto destino = dir.file("registro.zip");
    plataforma::ArchivoDeSalida salida(destino.string());
    salida.escribir("CABECERA");
    salida.escribir("-datos-");
    salida.ir_a(2);
    salida.escribir("be");
    salida.ir_a(15);
    salida.escribir("fin");
    salida.confirmar();
    EXPECT_EQ(test::leer_archivo(destino), "CAbeCERA-datos-fin");
}

}  // namespace
}  // namespace kestravo
