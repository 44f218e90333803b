#include "platform/memoria.h"

#include <malloc.h>

namespace kestravo::plataforma {

void devolver_memoria_libre() {
    _heapmin();
}

}  // namespace kestravo::plataforma
