// The texts a document keeps inside itself: any text comes back as it went in, whether it
// fits inside or goes to the heap, through copies, moves and reassignments (the sanitizers
// run these too, which is where a text freed twice or never would show).

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "conciliacion/texto_breve.h"

namespace kestravo {
namespace {

using Texto = TextoBreve<8>;

// On both sides of the inside room, and bytes a C string would stop at.
const std::vector<std::string> kTextos = {
    "", "0", "F001", "12345678", "123456789", std::string("A\0B", 3),
    std::string(27, '7'), std::string(300, 'x') + "Ñ",
};

TEST(TextoBreve, CadaTextoVuelveComoEntro) {
    for (const std::string& t : kTextos) {
        SCOPED_TRACE(t.size());
        const Texto texto(t);
        EXPECT_EQ(std::string_view(texto), t);
        EXPECT_EQ(texto.size(), t.size());
        EXPECT_EQ(texto.empty(), t.empty());
        EXPECT_TRUE(texto == t);
    }
}

TEST(TextoBreve, CopiasMovidasYReasignadas) {
    for (const std::string& a : kTextos) {
        for (const std::string& b : kTextos) {
            SCOPED_TRACE(std::to_string(a.size()) + " y " + std::to_string(b.size()));
            Texto x(a);
            Texto y(b);
            Texto copia = x;
            EXPECT_EQ(std::string(copia), a);
            y = x;  // the one it held goes
            EXPECT_EQ(std::string(y), a);
            EXPECT_EQ(std::string(x), a);  // and the one copied stays
            Texto movido = std::move(y);
            EXPECT_EQ(std::string(movido), a);
            EXPECT_TRUE(y.empty());
            movido = Texto(b);
            EXPECT_EQ(std::string(movido), b);
            Texto& mismo = movido;
            movido = mismo;
            EXPECT_EQ(std::string(movido), b);
            EXPECT_EQ(x == std::string_view(b), a == b);
        }
    }
}

// A list grown past its room moves its texts; a copy of it owns its own long ones.
TEST(TextoBreve, UnaListaCrecidaYCopiada) {
    std::vector<TextoBreve<27>> textos;
    for (int i = 0; i < 100; ++i) textos.emplace_back(std::string(20 + i % 20, static_cast<char>('a' + i % 26)));
    const std::vector<TextoBreve<27>> copia = textos;
    textos.clear();
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(std::string(copia[i]), std::string(20 + i % 20, static_cast<char>('a' + i % 26)));
    }
}

}  // namespace
}  // namespace kestravo
