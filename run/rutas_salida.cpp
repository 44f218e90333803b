/*
 * Forwards both path operations to the platform layer, so no separator rules are kept here.
 */
#include "run/rutas_salida.h"

#include "platform/rutas.h"

namespace kestravo {

std::string ruta_salida(std::string_view archivo_excel) {
    return plataforma::carpeta_de(archivo_excel);
}

std::string unir_ruta(std::string_view carpeta, std::string_view nombre) {
    return plataforma::unir(carpeta, nombre);
}

}  // namespace kestravo
