#pragma once

#include <cstddef>

namespace kestravo::plataforma {

// Hands the whole pages of memory freed so far back to the system. Memory freed between
// blocks still in use stays with the process otherwise, and counts in its peak when the
// next large allocation comes.
void devolver_memoria_libre();

// The size that `reservar_region` rounds to.
inline constexpr std::size_t kTamanoRegion = std::size_t{2} << 20;

// A region of `bytes` (a multiple of kTamanoRegion) that the system may back with large
// pages: the first touch of each page of fresh memory costs a fault, and in some virtual
// machines a fault costs as much as reading a few kilobytes of a worksheet, so a sheet's
// millions of cells take one fault per 2 MiB instead of one per 4 KiB. The region is left
// unset. std::bad_alloc when the system refuses.
void* reservar_region(std::size_t bytes);
// Gives back a region from `reservar_region`, with the same size.
void liberar_region(void* region, std::size_t bytes) noexcept;

}  // namespace kestravo::plataforma
