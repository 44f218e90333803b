/*
 * Builds the description of a missing column and gives each failure kind its display name.
 */
#include "sheet/base/fallo.h"

namespace kestravo {

Fallo Fallo::columna_faltante(std::string_view columna) {
    std::string descripcion;
    // Two extra characters for the quotes: RUC becomes 'RUC'.
    descripcion.reserve(columna.size() + 2);
    descripcion.append(1, '\'').append(columna).append(1, '\'');
    return Fallo(TipoFallo::columna_faltante, std::move(descripcion));
}

std::string_view nombre_tipo_fallo(TipoFallo tipo) {
    switch (tipo) {
        case TipoFallo::columna_faltante: return "Columna faltante";
        case TipoFallo::valor_invalido: return "Valor inválido";
        case TipoFallo::archivo_no_encontrado: return "Archivo no encontrado";
        case TipoFallo::error_lectura: return "Error de lectura";
    }
    // Reached only by a value outside the four enumerators, since the switch covers them all.
    return "Error";
}

}  // namespace kestravo
