#include "platform/memoria.h"

namespace kestravo::plataforma {

// Windows gives large pages only to accounts with the "lock pages in memory" right, which
// an accountant's account does not have.
void preferir_paginas_grandes(void*, std::size_t) {}

}  // namespace kestravo::plataforma
