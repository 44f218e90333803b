/*
 * Shared field renderers for the exchange rate: currency and rate rest on one test, so they agree.
 */
#include "registers/campos_comunes.h"

#include "sheet/renderizado.h"

namespace kestravo {

bool hay_tipo_cambio(const ValorCelda& tipo_cambio) {
    // The match is on exact text, so "0.00" counts as a rate.
    const std::string t = texto_celda(tipo_cambio);
    return !(t.empty() || t == "0" || t == "0.0");
}

void moneda_por_tipo_cambio(std::string& destino, const ValorCelda& tipo_cambio, const Fila&) {
    destino.append(hay_tipo_cambio(tipo_cambio) ? "USD" : "PEN");
}

void tipo_cambio_si_hay(std::string& destino, const ValorCelda& tipo_cambio, const Fila&) {
    if (hay_tipo_cambio(tipo_cambio)) agregar_safe_float_str(destino, tipo_cambio, 3);
}

}  // namespace kestravo
