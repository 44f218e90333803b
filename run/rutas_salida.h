#pragma once

#include <string>
#include <string_view>

namespace kestravo {

// The directory part of a workbook path as typed, by the system's path rules (on Windows
// "\" separates parts too, and a drive or a network share stays in it); a root stays in it.
// A bare file name gives the empty text.
std::string ruta_salida(std::string_view archivo_excel);

// `carpeta` joined with `nombre` by the system's rules; an empty `carpeta` gives `nombre` alone.
std::string unir_ruta(std::string_view carpeta, std::string_view nombre);

}  // namespace kestravo
