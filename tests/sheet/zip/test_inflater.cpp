/*
 * Checks Inflater against zlib: text compressed by zlib's deflate must come back byte for byte,
 * with the CRC that zlib computes for it. The input reaches the inflater through a callable that
 * it pulls from, so one test varies both the size of those pulls and the size of the output
 * buffer. Another cuts or alters the compressed bytes and expects an InflateError of the matching
 * kind.
 */
#include "sheet/zip/inflater.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace kestravo {
namespace {

// Rows of a worksheet-like text, varied enough that zlib writes several dynamic blocks.
std::string texto_de_hoja(std::size_t filas) {
    std::string s;
    std::uint32_t x = 12345;
    for (std::size_t r = 0; r < filas; ++r) {
        // The seed is fixed and the unsigned 32-bit product wraps by definition, so the text is
        // the same in each run.
        x = x * 1103515245u + 12345u;
        s += "<row r=\"" + std::to_string(r + 2) + "\"><c r=\"A" + std::to_string(r + 2) +
             "\" t=\"s\"><v>" + std::to_string(x % 977) + "</v></c><c r=\"B" + std::to_string(r + 2) +
             "\"><v>" + std::to_string(x >> 7) + "." + std::to_string(x % 100) + "</v></c></row>";
    }
    return s;
}

// Raw Deflate, as a ZIP entry holds it.
std::string deflate_crudo(const std::string& datos) {
    z_stream z{};
    // Negative window bits make zlib leave out its header and trailer; 15 stands for a 32 KiB
    // window.
    EXPECT_EQ(deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    // deflateBound gives the worst case, so a single call with Z_FINISH has room to reach
    // Z_STREAM_END.
    std::string salida(deflateBound(&z, datos.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.data()));
    z.avail_in = static_cast<uInt>(datos.size());
    z.next_out = reinterpret_cast<Bytef*>(salida.data());
    z.avail_out = static_cast<uInt>(salida.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    salida.resize(z.total_out);
    deflateEnd(&z);
    return salida;
}

// Hands out `datos` in pieces of at most `pieza` bytes.
struct Origen {
    std::string datos;
    std::size_t pieza;
    std::size_t leidos = 0;

    std::size_t operator()(char* destino, std::size_t capacidad) {
        // Gives 0 once leidos reaches the size of datos, which is how the source signals its end.
        const std::size_t n = std::min({capacidad, pieza, datos.size() - leidos});
        std::copy_n(datos.data() + leidos, n, destino);
        leidos += n;
        return n;
    }
};

std::string inflar(Inflater& inflater, std::size_t hueco) {
    std::string salida;
    std::string buffer(hueco, '\0');
    while (const std::size_t n = inflater.read(buffer.data(), buffer.size())) salida.append(buffer, 0, n);
    return salida;
}

TEST(Inflater, DaElTextoYSuCrcCualquieraSeaElTamanoDeLasPiezas) {
    const std::string texto = texto_de_hoja(20000);
    const std::string comprimido = deflate_crudo(texto);
    const auto crc = static_cast<std::uint32_t>(
        crc32(0, reinterpret_cast<const Bytef*>(texto.data()), static_cast<uInt>(texto.size())));
    struct Caso {
        std::size_t pieza;  // of compressed input per pull
        std::size_t hueco;  // of inflated output per read
    };
    // In the last case the buffer is exactly as long as the text, so a full read leaves no spare
    // room and the end shows as a later read of 0.
    for (const Caso caso : {Caso{1, 4096}, Caso{7, 1}, Caso{64 * 1024, 3}, Caso{1 << 20, 1 << 20},
                            Caso{1 << 20, texto.size()}}) {
        Inflater inflater(Origen{comprimido, caso.pieza});
        EXPECT_EQ(inflar(inflater, caso.hueco), texto) << caso.pieza << " / " << caso.hueco;
        EXPECT_EQ(inflater.crc(), crc) << caso.pieza << " / " << caso.hueco;
        char byte = 0;
        EXPECT_EQ(inflater.read(&byte, 1), 0u);
    }
}

TEST(Inflater, RechazaDatosCortadosODanados) {
    const std::string comprimido = deflate_crudo(texto_de_hoja(20000));
    struct Caso {
        const char* nombre;
        std::string datos;
        InflateError::Kind tipo;
    };
    std::string tipo_reservado = comprimido;
    // Bit 0 marks the last block and bits 1 and 2 hold its type, so OR with 0x06 changes the type
    // and leaves bit 0 alone.
    tipo_reservado[0] = static_cast<char>(tipo_reservado[0] | 0x06);  // block type 11
    for (const Caso& caso : {Caso{"cortado", comprimido.substr(0, comprimido.size() / 2),
                                  InflateError::Kind::cut},
                             Caso{"vacio", "", InflateError::Kind::cut},
                             Caso{"tipo de bloque reservado", tipo_reservado,
                                  InflateError::Kind::damaged}}) {
        for (const std::size_t pieza : {std::size_t{5}, std::size_t{1} << 20}) {
            Inflater inflater(Origen{caso.datos, pieza});
            try {
                inflar(inflater, 4096);
                ADD_FAILURE() << caso.nombre << ": sin error";
            } catch (const InflateError& e) {
                EXPECT_EQ(e.kind, caso.tipo) << caso.nombre;
            }
        }
    }
}

}  // namespace
}  // namespace kestravo
