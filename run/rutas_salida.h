#pragma once

#include <string>
#include <string_view>

namespace kestravo {

// The directory part of a workbook path as typed: both "/" and "\" separate parts, and a
// root ("/", "C:\") stays in it. A bare file name gives the empty text.
std::string ruta_salida(std::string_view archivo_excel);

// `carpeta` joined with `nombre`; an empty `carpeta` gives `nombre` alone.
std::string unir_ruta(std::string_view carpeta, std::string_view nombre);

}  // namespace kestravo
