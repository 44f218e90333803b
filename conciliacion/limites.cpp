/*
 * Builds one demasiado_grande failure with two wordings; its "2 GiB" is fixed text, to be changed
 * together with kMaximoParte.
 */
#include "conciliacion/limites.h"

#include "conciliacion/fallo_propuesta.h"

namespace kestravo {

void rechazar_parte_grande(const std::string& donde, bool comprimida) {
    throw FalloPropuesta(TipoFalloPropuesta::demasiado_grande,
                         donde + (comprimida ? " pasaría de 2 GiB descomprimido" : " pasa de 2 GiB") +
                             ": se rechaza, para no agotar la memoria.");
}

}  // namespace kestravo
