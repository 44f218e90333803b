#pragma once

#include <ostream>
#include <string_view>

namespace kestravo::cli {

// Writes `texto` (UTF-8) as a JSON string literal, quotes included.
void escribir_json(std::ostream& out, std::string_view texto);

}  // namespace kestravo::cli
