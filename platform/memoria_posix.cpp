#include <malloc.h>

#include "platform/memoria.h"

namespace kestravo::plataforma {

void devolver_memoria_libre() {
#ifdef __GLIBC__
    ::malloc_trim(0);
#endif
}

}  // namespace kestravo::plataforma
