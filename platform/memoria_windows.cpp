#include "platform/memoria.h"

#include <malloc.h>

namespace kestravo::plataforma {

// Windows gives large pages only to accounts with the "lock pages in memory" right, which
// an accountant's account does not have.
void preferir_paginas_grandes(void*, std::size_t) {}

void devolver_memoria_libre() {
    _heapmin();
}

}  // namespace kestravo::plataforma
