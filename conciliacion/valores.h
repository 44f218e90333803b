#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kestravo {

// How a proposal writes its values. Each reader takes the field without blanks around and
// gives nothing for a text that is not such a value.

// An amount in céntimos: a decimal point, no grouping, "-" for negatives, unpadded ("29",
// "24.58", "-9985.36") or with more decimals as long as those past the second are zeros.
// An empty field is no amount: 0. At most 15 digits before the point.
std::optional<std::int64_t> leer_centimos(std::string_view texto);

// An exchange rate in thousandths ("3.712", "1.000", "1"): at most 6 digits before the point
// and 3 after it, or more as long as those past the third are zeros. Never empty.
std::optional<std::int32_t> leer_milesimas(std::string_view texto);

// A date dd/mm/aaaa that exists.
std::optional<std::chrono::year_month_day> leer_fecha(std::string_view texto);

// A currency code: three ASCII letters.
bool es_moneda(std::string_view texto);

// A period AAAAMM: six digits.
bool es_periodo(std::string_view texto);

// Appends the document type as the register writes it: a code of digits zero-filled to two
// («1» → «01», «001» → «01»); anything else as it is.
void agregar_tipo_normalizado(std::string& destino, std::string_view tipo);

// Whether `pieza`, one part of a CAR, is `valor` as the CAR writes it: left-filled with
// zeros, or cut to its rightmost characters, to the part's width; letters in either case.
bool es_pieza_de_car(std::string_view pieza, std::string_view valor);

}  // namespace kestravo
