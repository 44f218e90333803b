#pragma once

#include <cstddef>

namespace kestravo::plataforma {

// Asks the system to back a large buffer that is about to be filled with large pages,
// where it gives them for the asking: one page fault per 2 MiB instead of one per 4 KiB,
// which is most of what filling hundreds of megabytes costs in some virtual machines. A
// hint: where the system has no such thing, nothing changes.
void preferir_paginas_grandes(void* inicio, std::size_t bytes);

// Hands the whole pages of memory freed so far back to the system. Memory freed between
// blocks still in use stays with the process otherwise, and counts in its peak when the
// next large allocation comes.
void devolver_memoria_libre();

// Buffers below this gain nothing from the hint.
inline constexpr std::size_t kPaginaGrande = std::size_t{2} << 20;

}  // namespace kestravo::plataforma
