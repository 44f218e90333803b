#pragma once

#include <cstddef>
#include <functional>

namespace kestravo {

// Calls `read(buffer, capacity)` (bytes read, 0 at the end) on a helper thread a few
// buffers ahead of `sink`, so inflating a part overlaps with parsing it on the other core.
// Small chunks, and every chunk when no thread can be started, are read on the calling
// thread. Pieces reach `sink` in order on the calling thread. An exception from `read` is
// rethrown here after the pieces read before it; one from `sink` stops the reading and
// propagates.
void read_ahead(std::size_t chunk_size, const std::function<std::size_t(char*, std::size_t)>& read,
                const std::function<void(const char*, std::size_t)>& sink);

}  // namespace kestravo
