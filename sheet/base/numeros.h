#pragma once

#include <optional>
#include <string_view>

#include "sheet/base/valor_celda.h"

namespace kestravo {

// The number a text reads as when a column's kinds are settled: optional ASCII white
// space, optional sign, digits with at most one ".", optional exponent, optional ASCII
// white space; or "inf"/"infinity" (any case, optional sign, nothing around).
// Without point or exponent it is a whole number; otherwise a real number.
// A whole-looking text outside the signed 64-bit range does not read as a number, so a
// column of such codes keeps its digits as text.
std::optional<ValorCelda> numero_de_texto(std::string_view texto);

// A value read as a double for the amount and whole-number renderers: whole numbers,
// reals, booleans, and texts that (trimmed) are a decimal number or inf/infinity/nan.
// The empty value, date-times and any other text do not read. Digits are ASCII only and
// underscores between them are not accepted: "1_000" in an amount column is a typing
// slip, not a thousand.
std::optional<double> leer_double(const ValorCelda& valor);

}  // namespace kestravo
