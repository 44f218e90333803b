#pragma once

#include <xlsxwriter.h>

#include <functional>
#include <string>

namespace kestravo {

// Writes the workbook `ruta` through a library that opens files by name:
// `escribir(temporal)` writes it at a temporary name beside `ruta`, which takes its place only
// once complete. Our own temporary file is created first, so an unusable folder or destination
// is reported in our words (the library would print its own English message), and an existing
// file is replaced only by a complete workbook. Failures are Fallo as for the TXT file.
void escribir_libro_por_nombre(const std::string& ruta,
                               const std::function<void(const std::string& temporal)>& escribir);

// Closes (and frees) `libro`, written for output `ruta`; a failure to write it is a Fallo with
// the system's reason when there is one.
void cerrar_libro(lxw_workbook* libro, const std::string& ruta);

}  // namespace kestravo
