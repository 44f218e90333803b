/*
 * Turns a failed write of an output into a Fallo whose message names the output and ends with the
 * reason, either the system's or one given as text.
 */
#include "run/fallo_de_escritura.h"

namespace kestravo {

namespace {

std::string descripcion(const std::string& ruta, const std::string& motivo) {
    return "No se pudo escribir el archivo '" + ruta + "': " + motivo + ".";
}

}  // namespace

Fallo fallo_de_escritura(const std::string& ruta, const plataforma::ErrorDeSistema& error) {
    // Only the system's error can tell a missing path apart; a reason given as text cannot.
    return Fallo(error.no_encontrado() ? TipoFallo::archivo_no_encontrado : TipoFallo::error_lectura,
                 descripcion(ruta, error.motivo()));
}

Fallo fallo_de_escritura(const std::string& ruta, const std::string& motivo) {
    return Fallo(TipoFallo::error_lectura, descripcion(ruta, motivo));
}

}  // namespace kestravo
