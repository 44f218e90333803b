/*
 * Maps failure kinds to Spanish display names; the views point at string literals, so they stay
 * valid for the whole run.
 */
#include "sheet/fallo.h"

namespace kestravo {

std::string_view nombre_tipo_fallo(TipoFallo tipo) {
    switch (tipo) {
        case TipoFallo::columna_faltante: return "Columna faltante";
        case TipoFallo::valor_invalido: return "Valor inválido";
        case TipoFallo::archivo_no_encontrado: return "Archivo no encontrado";
        case TipoFallo::error_lectura: return "Error de lectura";
    }
    return "Error";
}

}  // namespace kestravo
