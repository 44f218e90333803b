#include "sheet/store/cell_storage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kestravo {
namespace {

using Kind = CellColumn::Kind;
using Celda = std::pair<Kind, std::uint64_t>;

// A column and a plain vector that should always hold the same cells.
struct Pareja {
    CellColumn columna;
    std::vector<Celda> modelo;

    Pareja() = default;
    explicit Pareja(std::shared_ptr<BlockArena> arena) : columna(std::move(arena)) {}

    void push_back(Kind k, std::uint64_t p) {
        columna.push_back(k, p);
        modelo.emplace_back(k, p);
    }
    void set(std::size_t i, Kind k, std::uint64_t p) {
        columna.set(i, k, p);
        modelo[i] = {k, p};
    }
    void resize(std::size_t n) {
        columna.resize(n);
        modelo.resize(n, {Kind::vacio, 0});
    }
    void fill(Kind k, std::uint64_t p) {
        columna.fill(k, p);
        modelo.assign(modelo.size(), {k, p});
    }
    void fill_empty(Kind k, std::uint64_t p) {
        columna.fill_empty(k, p);
        for (Celda& c : modelo) {
            if (c.first == Kind::vacio) c = {k, p};
        }
    }
    // Every cell, read back: the block boundaries are where an index slip would show.
    void comprobar(const char* paso) const {
        ASSERT_EQ(columna.size(), modelo.size()) << paso;
        for (std::size_t i = 0; i < modelo.size(); ++i) {
            ASSERT_EQ(columna.kind(i), modelo[i].first) << paso << ", celda " << i;
            ASSERT_EQ(columna.payload(i), modelo[i].second) << paso << ", celda " << i;
        }
    }
};

// Each case runs with the column's blocks from the heap and from a sheet's arena.
class CellColumnBloques : public ::testing::TestWithParam<bool> {
protected:
    std::shared_ptr<BlockArena> arena() const {
        return GetParam() ? std::make_shared<BlockArena>() : nullptr;
    }
};

INSTANTIATE_TEST_SUITE_P(DelMonticuloYDeLaArena, CellColumnBloques, ::testing::Bool());

// Past the first 65,536 cells, the column grows in blocks; these steps cross the block
// boundaries every way a sheet can: cells pushed one by one, a uniform column made dense
// late, gaps of empties spanning blocks, shrinking and growing back, and refilling.
TEST_P(CellColumnBloques, GuardaCadaCeldaAlCruzarBloques) {
    constexpr std::size_t kBloque = 65'536;
    Pareja p(arena());
    for (std::size_t i = 0; i < kBloque + 10; ++i) p.push_back(Kind::entero, 7);
    EXPECT_TRUE(p.columna.uniform());
    p.push_back(Kind::real, 1);  // one differing cell past the first block
    EXPECT_FALSE(p.columna.uniform());
    p.comprobar("uniforme hecha densa");

    for (std::size_t i = 0; i < 2 * kBloque; ++i) p.push_back(Kind::texto, i);
    p.set(kBloque - 1, Kind::fecha, 11);
    p.set(kBloque, Kind::booleano, 1);
    p.set(3 * kBloque - 1, Kind::fecha, 12);
    p.comprobar("celdas en los bordes");

    p.resize(p.modelo.size() + kBloque + 5);  // empties across a whole block
    p.push_back(Kind::entero, 99);
    p.comprobar("vacías que cruzan un bloque");

    p.resize(kBloque - 3);  // shorter, then longer again: the cut-off cells are empty
    p.resize(kBloque + 3);
    p.push_back(Kind::real, 5);
    p.comprobar("acortada y alargada");

    p.set(3, Kind::vacio, 0);  // one more empty, in the first block
    EXPECT_TRUE(p.columna.has_empty());
    p.fill_empty(Kind::texto, 6);
    EXPECT_FALSE(p.columna.has_empty());
    p.comprobar("vacías rellenadas");

    p.fill(Kind::texto, 4);
    EXPECT_TRUE(p.columna.uniform());
    p.set(kBloque + 1, Kind::entero, 8);
    p.comprobar("rellenada y cambiada");
}

// Two columns of one sheet growing side by side, cell by cell, past a few thousand cells
// (where a column with an arena takes a whole block) and past a block: neither may land
// on the other's cells.
TEST_P(CellColumnBloques, DosColumnasCrecenALaVez) {
    const std::shared_ptr<BlockArena> compartida = arena();
    Pareja a(compartida);
    Pareja b(compartida);
    for (std::uint64_t i = 0; i < 140'000; ++i) {
        a.push_back(i % 3 ? Kind::entero : Kind::real, i);
        b.push_back(i % 5 ? Kind::texto : Kind::fecha, ~i);
    }
    a.comprobar("primera");
    b.comprobar("segunda");
}

TEST_P(CellColumnBloques, ColumnaCortaCreceDesdeCero) {
    Pareja p(arena());
    EXPECT_FALSE(p.columna.has_empty());
    p.resize(3);  // empties only: stays uniform
    EXPECT_TRUE(p.columna.uniform());
    EXPECT_TRUE(p.columna.has_empty());
    for (std::uint64_t i = 0; i < 40; ++i) p.push_back(i % 2 ? Kind::entero : Kind::real, i);
    p.set(0, Kind::texto, 2);
    p.resize(45);
    EXPECT_TRUE(p.columna.has_empty());  // the two cells resize added
    p.fill_empty(Kind::entero, 3);
    p.comprobar("corta");

    CellColumn movida = std::move(p.columna);  // blocks keep their cells when moved
    for (std::size_t i = 0; i < p.modelo.size(); ++i) {
        ASSERT_EQ(movida.payload(i), p.modelo[i].second) << i;
    }
}

// Texts of every size the store files differently, interleaved: short ones filling shared
// blocks past their end, long ones (a block of their own, even longer than a packed length
// can say) between them, and empty ones. Each must read back as it went in, also after
// the store is moved.
TEST(TextStore, DevuelveCadaTextoComoEntro) {
    TextStore store;
    std::vector<std::string> esperados;
    std::vector<TextStore::Id> ids;
    const auto agregar = [&](std::string t) {
        ids.push_back(store.agregar(t));
        esperados.push_back(std::move(t));
    };
    for (int i = 0; i < 3000; ++i) {
        agregar("texto " + std::to_string(i) + std::string(static_cast<std::size_t>(i % 700), 'a'));
        if (i % 500 == 0) agregar("");
        if (i % 1000 == 1) agregar(std::string((std::size_t{1} << 20) + 7, static_cast<char>('b' + i % 20)));
        if (i % 1000 == 2) agregar(std::string((std::size_t{1} << 18) + 1, 'c'));  // just too long to share
        if (i % 1000 == 3) agregar(std::string(std::size_t{1} << 18, 'd'));  // longest shared
    }
    const TextStore movido = std::move(store);
    ASSERT_EQ(movido.cantidad(), esperados.size());
    for (std::size_t i = 0; i < ids.size(); ++i) {
        ASSERT_EQ(movido.texto(ids[i]), esperados[i]) << "texto " << i;
    }
}

}  // namespace
}  // namespace kestravo
