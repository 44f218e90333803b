#pragma once

#include <string>

#include "platform/error_de_sistema.h"
#include "sheet/base/fallo.h"

namespace kestravo {

// The failure to write output `ruta` for the system's refusal `error`: archivo_no_encontrado
// when its folder does not exist, error_lectura otherwise, with the system's reason.
Fallo fallo_de_escritura(const std::string& ruta, const plataforma::ErrorDeSistema& error);

// The failure to write output `ruta` for `motivo` (a library's reason): error_lectura.
Fallo fallo_de_escritura(const std::string& ruta, const std::string& motivo);

}  // namespace kestravo
