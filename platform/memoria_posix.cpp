#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <new>

#include "platform/memoria.h"

namespace kestravo::plataforma {

void devolver_memoria_libre() {
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

void* reservar_region(std::size_t bytes) {
    // Large pages need an aligned start: the mapping is taken one region longer and its
    // unaligned ends are given back.
    const std::size_t largo = bytes + kTamanoRegion;
    void* mapa = ::mmap(nullptr, largo, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapa == MAP_FAILED) throw std::bad_alloc();
    const auto inicio = reinterpret_cast<std::uintptr_t>(mapa);
    const std::uintptr_t alineado = (inicio + kTamanoRegion - 1) & ~std::uintptr_t{kTamanoRegion - 1};
    if (alineado != inicio) ::munmap(mapa, alineado - inicio);
    const std::uintptr_t fin = alineado + bytes;
    if (fin != inicio + largo) ::munmap(reinterpret_cast<void*>(fin), inicio + largo - fin);
    void* region = reinterpret_cast<void*>(alineado);
#ifdef MADV_HUGEPAGE
    ::madvise(region, bytes, MADV_HUGEPAGE);  // only a hint: without large pages, plain pages
#endif
    return region;
}

void liberar_region(void* region, std::size_t bytes) noexcept {
    ::munmap(region, bytes);
}

}  // namespace kestravo::plataforma
