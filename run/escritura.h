#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace kestravo {

// Writes `contenido` as the file at `ruta`, creating or replacing it, and returns the
// file's modification time. Failures are Fallo: archivo_no_encontrado when the folder
// does not exist, error_lectura otherwise, with the system's reason.
std::time_t escribir_txt(const std::string& ruta, std::string_view contenido);

// Writes a new ZIP archive at `ruta` (replacing any file of that name) with one entry
// `nombre_entrada` holding `contenido`, compressed with Deflate at the default level,
// whose modification time is `hora` (stored in local time).
void escribir_zip(const std::string& ruta, std::string_view nombre_entrada,
                  std::string_view contenido, std::time_t hora);

}  // namespace kestravo
