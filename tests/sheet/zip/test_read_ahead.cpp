#include "sheet/zip/read_ahead.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace kestravo {
namespace {

constexpr std::size_t kPieza = 64 * 1024;  // large enough to be read on the helper thread

// A source of `total` bytes, each its offset modulo 251, read in pieces of any size.
struct Fuente {
    std::size_t total;
    std::size_t leidos = 0;
    std::size_t fallar_en = SIZE_MAX;  // throws once this many bytes were read

    std::size_t operator()(char* destino, std::size_t capacidad) {
        if (leidos >= fallar_en) throw std::runtime_error("dañado");
        const std::size_t n = std::min({capacidad, total - leidos, fallar_en - leidos});
        for (std::size_t i = 0; i < n; ++i) destino[i] = static_cast<char>((leidos + i) % 251);
        leidos += n;
        return n;
    }
};

TEST(ReadAhead, EntregaTodoEnOrden) {
    for (const std::size_t bloque : {std::size_t{1}, std::size_t{7}, kPieza}) {
        Fuente fuente{kPieza * 9 + 123};
        std::size_t recibidos = 0;
        bool en_orden = true;
        read_ahead(bloque, std::ref(fuente), [&](const char* datos, std::size_t n) {
            for (std::size_t i = 0; i < n; ++i) {
                en_orden &= datos[i] == static_cast<char>((recibidos + i) % 251);
            }
            recibidos += n;
        });
        EXPECT_EQ(recibidos, fuente.total) << "bloque " << bloque;
        EXPECT_TRUE(en_orden) << "bloque " << bloque;
    }
}

TEST(ReadAhead, ElFalloDeLecturaLlegaTrasLoLeidoAntes) {
    Fuente fuente{kPieza * 20, 0, kPieza * 5};
    std::size_t recibidos = 0;
    try {
        read_ahead(kPieza, std::ref(fuente), [&](const char*, std::size_t n) { recibidos += n; });
        FAIL() << "se esperaba el fallo de lectura";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "dañado");
    }
    EXPECT_EQ(recibidos, kPieza * 5);
}

TEST(ReadAhead, UnFalloAlConsumirDetieneLaLectura) {
    Fuente fuente{kPieza * 1000};
    std::size_t piezas = 0;
    EXPECT_THROW(read_ahead(kPieza, std::ref(fuente),
                            [&](const char*, std::size_t) {
                                if (++piezas == 3) throw std::logic_error("XML mal formado");
                            }),
                 std::logic_error);
    // The reader stops a few buffers ahead instead of inflating the whole part.
    EXPECT_LT(fuente.leidos, kPieza * 10);
}

}  // namespace
}  // namespace kestravo
