#include "sheet/store/block_arena.h"

#include <algorithm>

#include "platform/memoria.h"

namespace kestravo {

namespace {

constexpr std::size_t kAlignment = 64;
// Regions are taken a few large pages at a time: the blocks of the columns read side by side
// share them, and a sheet of a million rows takes a few dozen regions, not thousands.
constexpr std::size_t kRegionBytes = 4 * plataforma::kTamanoRegion;

}  // namespace

BlockArena::~BlockArena() {
    for (const Region& r : regions_) plataforma::liberar_region(r.data, r.bytes);
}

void* BlockArena::allocate(std::size_t bytes) {
    bytes = (bytes + kAlignment - 1) & ~(kAlignment - 1);
    std::lock_guard lock(mutex_);
    if (bytes > left_) {
        const std::size_t size =
            std::max(kRegionBytes, (bytes + plataforma::kTamanoRegion - 1) &
                                       ~(plataforma::kTamanoRegion - 1));
        regions_.reserve(regions_.size() + 1);
        void* data = plataforma::reservar_region(size);
        regions_.push_back({data, size});
        next_ = static_cast<char*>(data);
        left_ = size;
    }
    void* block = next_;
    next_ += bytes;
    left_ -= bytes;
    return block;
}

}  // namespace kestravo
