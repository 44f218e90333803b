#pragma once

#include <string_view>

namespace kestravo {

// Whether a cell text stands for a missing value: "", "#N/A", "#N/A N/A", "#NA",
// "-1.#IND", "-1.#QNAN", "-NaN", "-nan", "1.#IND", "1.#QNAN", "<NA>", "N/A", "NA",
// "NULL", "NaN", "None", "n/a", "nan", "null" — compared exactly.
bool es_texto_faltante(std::string_view texto);

}  // namespace kestravo
