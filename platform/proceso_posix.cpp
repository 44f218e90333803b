/*
 * Ends the process through quick_exit, which skips atexit handlers and static destructors.
 */
#include <cstdlib>

#include "platform/proceso.h"

namespace kestravo::plataforma {

void terminar_proceso(int estado) {
    std::quick_exit(estado);
}

}  // namespace kestravo::plataforma
