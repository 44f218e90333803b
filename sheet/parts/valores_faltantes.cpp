/*
 * Matches a cell text against a fixed list of missing-value spellings, with case and spaces
 * significant.
 */
#include "sheet/parts/valores_faltantes.h"

#include <algorithm>
#include <array>

namespace kestravo {

bool es_texto_faltante(std::string_view texto) {
    static constexpr std::array<std::string_view, 19> kFaltantes = {
        "",     "#N/A", "#N/A N/A", "#NA", "-1.#IND", "-1.#QNAN", "-NaN", "-nan", "1.#IND", "1.#QNAN",
        "<NA>", "N/A",  "NA",       "NULL", "NaN",    "None",     "n/a",  "nan",  "null"};
    // 8 is the length of the longest entries, "#N/A N/A" and "-1.#QNAN"; a longer entry would need
    // this limit raised, or it would never match.
    if (texto.size() > 8) return false;
    return std::find(kFaltantes.begin(), kFaltantes.end(), texto) != kFaltantes.end();
}

}  // namespace kestravo
