#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "sheet/base/valor_celda.h"

namespace kestravo {

// Field renderers. Each is a pure function that never fails; the `agregar_` form appends
// to `destino` so record lines can be built in place without temporary strings.

// The plain text of any value.
std::string texto_celda(const ValorCelda& val);
void agregar_texto_celda(std::string& destino, const ValorCelda& val);

// A whole-number field, zero-filled to `zeros` characters when `zeros` > 0.
std::string safe_int_str(const ValorCelda& val, int zeros = 0);
void agregar_safe_int_str(std::string& destino, const ValorCelda& val, int zeros = 0);

// An amount field with exactly `precision` decimals; "0.00" for what cannot be read.
std::string safe_float_str(const ValorCelda& val, int precision = 2);
void agregar_safe_float_str(std::string& destino, const ValorCelda& val, int precision = 2);

// A date field dd/mm/yyyy for a date-time, otherwise the empty text.
std::string safe_date_str(const ValorCelda& val);
void agregar_safe_date_str(std::string& destino, const ValorCelda& val);

// An amount kept in céntimos as the registers write amounts: "1234.50" for 123450,
// "-0.05" for -5.
std::string texto_de_centimos(std::int64_t centimos);

// `texto` zero-filled to `ancho` characters (after a leading sign, if any). Characters
// are counted, not bytes; a text of `ancho` characters or more is returned unchanged.
std::string rellenar_ceros(std::string_view texto, int ancho);
void agregar_rellenar_ceros(std::string& destino, std::string_view texto, int ancho);

}  // namespace kestravo
