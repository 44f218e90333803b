#include <stdlib.h>

#include "platform/proceso.h"

namespace kestravo::plataforma {

// MinGW's C runtime has no quick_exit; _exit skips the same handlers.
void terminar_proceso(int estado) {
    _exit(estado);
}

}  // namespace kestravo::plataforma
