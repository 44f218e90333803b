#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "platform/memoria.h"

namespace kestravo::plataforma {

void preferir_paginas_grandes(void* inicio, std::size_t bytes) {
    if (bytes < kPaginaGrande) return;
    const auto pagina = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto desde = (reinterpret_cast<std::uintptr_t>(inicio) + pagina - 1) & ~(pagina - 1);
    const auto hasta = (reinterpret_cast<std::uintptr_t>(inicio) + bytes) & ~(pagina - 1);
    // Refused on a kernel without transparent huge pages: the buffer simply keeps small ones.
    if (hasta > desde) ::madvise(reinterpret_cast<void*>(desde), hasta - desde, MADV_HUGEPAGE);
}

void devolver_memoria_libre() {
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

}  // namespace kestravo::plataforma
