#pragma once

#include <string>
#include <string_view>

#include "registers/diseno_registro.h"

namespace kestravo {

// A constant field.
constexpr Campo constante(std::string_view texto) {
    return {.columna = {}, .render = Render::constante, .constante = texto};
}

inline constexpr ValorCelda kCero = ValorCelda::entero(0);
inline constexpr ValorCelda kTextoVacio = ValorCelda::texto("");

// A row has an exchange rate unless the rate's plain text is "", "0" or "0.0".
bool hay_tipo_cambio(const ValorCelda& tipo_cambio);

// "USD" when the row has an exchange rate, otherwise "PEN".
void moneda_por_tipo_cambio(std::string& destino, const ValorCelda& tipo_cambio, const Fila&);

// The rate with three decimals when the row has one, otherwise nothing.
void tipo_cambio_si_hay(std::string& destino, const ValorCelda& tipo_cambio, const Fila&);

}  // namespace kestravo
