#pragma once

#include <cstdio>
#include <string_view>

namespace kestravo::plataforma {

// Opens the file at UTF-8 path `ruta` for reading bytes, as std::fopen does (nullptr and
// errno on failure), through the system's own form of the path.
std::FILE* abrir_para_leer(std::string_view ruta);

// Makes the console show the program's UTF-8 output as such (Windows reads it in another
// code page unless told).
void preparar_consola();

}  // namespace kestravo::plataforma
