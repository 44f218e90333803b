#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

namespace kestravo {

// Memory for large blocks that are written once and go together (a sheet's cell blocks,
// its texts, a register's deflated pieces), cut from regions that the system may back with
// large pages, and given back all at once when the arena goes. Blocks are never given back
// one by one: a block a column drops stays taken until the sheet goes. Safe to use from
// several threads. Its first block costs a large page, so it is for what may grow large.
class BlockArena {
public:
    BlockArena() = default;
    ~BlockArena();
    BlockArena(const BlockArena&) = delete;
    BlockArena& operator=(const BlockArena&) = delete;

    // `bytes` of unset memory, aligned for any cell value and to a cache line.
    void* allocate(std::size_t bytes);

private:
    struct Region {
        void* data;
        std::size_t bytes;
    };

    std::mutex mutex_;
    std::vector<Region> regions_;
    char* next_ = nullptr;
    std::size_t left_ = 0;
};

}  // namespace kestravo
