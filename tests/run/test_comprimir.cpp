#include <gtest/gtest.h>
#include <zlib.h>

#include <ctime>
#include <random>
#include <string>

#include "run/compresor_en_piezas.h"
#include "run/escritura.h"
#include "run/zip_leido.h"
#include "support/temp_dir.h"

namespace kestravo {
namespace {

// The stream in one buffer, its pieces joined.
std::string unido(const Comprimido& c) {
    std::string todo;
    todo.reserve(c.tamano);
    for (const Comprimido::Pieza& p : c.piezas) todo.append(p.datos, p.tamano);
    return todo;
}

// Inflates a raw Deflate stream, requiring that it ends exactly at its last byte.
std::string inflar(const Comprimido& c) {
    z_stream z{};
    EXPECT_EQ(inflateInit2(&z, -MAX_WBITS), Z_OK);
    std::string salida(c.tamano_original + 1, '\0');
    std::string datos = unido(c);
    EXPECT_EQ(datos.size(), c.tamano);
    z.next_in = reinterpret_cast<unsigned char*>(datos.data());
    z.avail_in = static_cast<uInt>(datos.size());
    z.next_out = reinterpret_cast<unsigned char*>(salida.data());
    z.avail_out = static_cast<uInt>(salida.size());
    EXPECT_EQ(inflate(&z, Z_FINISH), Z_STREAM_END);
    EXPECT_EQ(z.avail_in, 0u) << "bytes after the stream's end";
    salida.resize(z.total_out);
    inflateEnd(&z);
    return salida;
}

std::string lineas_de_registro(std::size_t n) {
    std::mt19937 azar(7);
    std::string s;
    for (std::size_t i = 0; i < n; ++i) {
        s += "202603|" + std::to_string(azar() % 100000) + "|M" + std::to_string(i) +
             "|01/03/2026||01|F001|" + std::to_string(azar()) + "||6|20123456786|EMPRESA ÑANDÚ S.A.C.|" +
             std::to_string(azar() % 100000) + ".00|\r\n";
    }
    return s;
}

std::string al_azar(std::size_t n) {
    std::mt19937 azar(11);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(azar());
    return s;
}

// Pieces chained into one stream, whatever bit each one ends on: lines that compress,
// bytes that do not (stored blocks), pieces of one byte, and a last piece that is short;
// with either compression.
TEST(Comprimir, LasPiezasFormanUnSoloFlujoDeflate) {
    const std::string lineas = lineas_de_registro(30000);
    const std::string ruido = al_azar(300000);
    const struct {
        const char* nombre;
        std::string contenido;
        std::size_t pieza;
    } casos[] = {
        {"vacío", "", 1024},
        {"una pieza", lineas.substr(0, 5000), 1 << 20},
        {"líneas en piezas", lineas, 65536},
        {"líneas en piezas desiguales", lineas, 100003},
        {"piezas de un byte", lineas.substr(0, 3000), 1},
        {"sin compresión posible", ruido, 70000},
        {"mezcla", lineas.substr(0, 200000) + ruido + lineas.substr(0, 200000), 50000},
    };
    for (const Compresion compresion : {Compresion::normal, Compresion::rapida}) {
        SCOPED_TRACE(compresion == Compresion::normal ? "normal" : "rápida");
        for (const auto& caso : casos) {
            SCOPED_TRACE(caso.nombre);
            CompresorEnPiezas compresor(caso.pieza, 2, compresion);
            compresor.agregar(caso.contenido);
            const Comprimido c = compresor.terminar();
            EXPECT_EQ(c.tamano_original, caso.contenido.size());
            EXPECT_EQ(c.crc, crc32(0, reinterpret_cast<const unsigned char*>(caso.contenido.data()),
                                   static_cast<uInt>(caso.contenido.size())));
            EXPECT_TRUE(inflar(c) == caso.contenido);
        }
    }
}

// The stream depends on the pieces only, not on how many threads deflated them.
TEST(Comprimir, ElFlujoNoDependeDeLosHilos) {
    const std::string lineas = lineas_de_registro(20000);
    const Comprimido uno = comprimir(lineas, 100000, 1);
    const Comprimido tres = comprimir(lineas, 100000, 3);
    ASSERT_EQ(uno.tamano, tres.tamano);
    EXPECT_TRUE(unido(uno) == unido(tres));
    EXPECT_TRUE(inflar(uno) == lineas);
}

// The fast compression is for a large part mostly of markup: it must still shrink it.
TEST(Comprimir, LaRapidaTambienComprime) {
    std::string filas;
    for (int i = 2; i < 20000; ++i) {
        const std::string r = std::to_string(i);
        filas += "<row r=\"" + r + "\"><c r=\"A" + r + "\"><v>" + r + "</v></c><c r=\"F" + r +
                 "\" t=\"inlineStr\"><is><t>El IGV " + r + ".50 no corresponde</t></is></c></row>";
    }
    CompresorEnPiezas compresor(65536, 2, Compresion::rapida);
    compresor.agregar(filas);
    const Comprimido c = compresor.terminar();
    EXPECT_LT(c.tamano, filas.size() / 5);
    EXPECT_TRUE(inflar(c) == filas);
}

// Lines arrive in blocks of any size while they are built; the pieces are still cut at
// the same offsets, so the archive does not depend on how the lines were handed over.
TEST(Comprimir, PorPartesDaElMismoFlujoQueDeUnaVez) {
    const std::string lineas = lineas_de_registro(20000);
    const Comprimido de_una_vez = comprimir(lineas, 100000, 2);
    for (const std::size_t parte : {std::size_t{1}, std::size_t{4097}, std::size_t{100000}, std::size_t{250001}}) {
        SCOPED_TRACE(parte);
        CompresorEnPiezas compresor(100000, 2);
        for (std::size_t en = 0; en < lineas.size(); en += parte) {
            compresor.agregar(std::string_view(lineas).substr(en, parte));
        }
        const Comprimido por_partes = compresor.terminar();
        EXPECT_EQ(por_partes.crc, de_una_vez.crc);
        EXPECT_EQ(por_partes.tamano_original, lineas.size());
        EXPECT_TRUE(unido(por_partes) == unido(de_una_vez));
    }
}

TEST(Comprimir, EnPiezasComprimeCasiComoDeUnaVez) {
    const std::string lineas = lineas_de_registro(60000);
    const Comprimido entero = comprimir(lineas, lineas.size(), 1);
    const Comprimido en_piezas = comprimir(lineas, lineas.size() / 4, 2);
    EXPECT_LT(en_piezas.tamano, entero.tamano + entero.tamano / 50);
}

// The archive takes the stream as it stays, in its pieces.
TEST(EscribirZip, GuardaElFlujoDeTodasLasPiezas) {
    const std::string lineas = lineas_de_registro(20000);
    const Comprimido c = comprimir(lineas, 65536, 2);
    ASSERT_GT(c.piezas.size(), 10u);
    test::TempDir dir;
    const auto ruta = dir.file("registro.zip");

    escribir_zip(ruta.string(), "REGISTRO.TXT", c, std::time(nullptr));

    const test::ZipLeido zip = test::leer_zip(ruta);
    ASSERT_EQ(zip.entradas.size(), 1u);
    EXPECT_EQ(zip.entradas[0].nombre, "REGISTRO.TXT");
    EXPECT_TRUE(zip.entradas[0].contenido == lineas);
}

}  // namespace
}  // namespace kestravo
