#include "run/fallo_de_escritura.h"

namespace kestravo {

Fallo fallo_de_escritura(const std::string& ruta, const plataforma::ErrorDeSistema& error) {
    return Fallo(error.no_encontrado() ? TipoFallo::archivo_no_encontrado : TipoFallo::error_lectura,
                 "No se pudo escribir el archivo '" + ruta + "': " + error.motivo() + ".");
}

}  // namespace kestravo
