#include "sheet/store/block_arena.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace kestravo {
namespace {

// Small and large requests, one larger than the arena's usual region: each is aligned,
// writable to its end, and left as written by the requests after it.
TEST(BlockArena, CadaPedidoEsSuyoYAlineado) {
    BlockArena arena;
    const std::size_t tamanos[] = {1, 100, 65'536, 524'288, 20u << 20, 3, 524'288};
    std::vector<unsigned char*> dados;
    for (std::size_t i = 0; i < std::size(tamanos); ++i) {
        auto* p = static_cast<unsigned char*>(arena.allocate(tamanos[i]));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % 64, 0u) << i;
        std::memset(p, static_cast<int>(i + 1), tamanos[i]);
        dados.push_back(p);
    }
    for (std::size_t i = 0; i < dados.size(); ++i) {
        EXPECT_EQ(dados[i][0], i + 1) << i;
        EXPECT_EQ(dados[i][tamanos[i] - 1], i + 1) << i;
    }
}

}  // namespace
}  // namespace kestravo
