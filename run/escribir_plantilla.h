#pragma once

#include <string>
#include <string_view>

namespace kestravo {

// Writes the blank template workbook of register kind `opcion` at `ruta`, replacing any
// file there: one worksheet "Sheet1" whose row 1 holds the kind's headers, each bold,
// centred, top-aligned and with a thin border on four sides, and nothing else.
// A failure is a Fallo naming the file with the system's description.
void escribir_plantilla(std::string_view opcion, const std::string& ruta);

}  // namespace kestravo
