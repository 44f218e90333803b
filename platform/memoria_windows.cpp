#include "platform/memoria.h"

#include <malloc.h>
#include <windows.h>

#include <new>

namespace kestravo::plataforma {

void devolver_memoria_libre() {
    _heapmin();
}

// Large pages need a privilege that users do not hold: plain pages, committed as touched.
void* reservar_region(std::size_t bytes) {
    void* region = ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (region == nullptr) throw std::bad_alloc();
    return region;
}

void liberar_region(void* region, std::size_t) noexcept {
    ::VirtualFree(region, 0, MEM_RELEASE);
}

}  // namespace kestravo::plataforma
