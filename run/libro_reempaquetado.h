#pragma once

#include <string>
#include <string_view>

#include "platform/archivo_de_salida.h"
#include "run/escritura.h"

namespace kestravo {

// For a workbook written by a library that deflates on one thread: its large part is
// deflated apart, on every core, and put in its place here. Failures are Fallo naming
// `ruta`, the output the user knows of.

// The content of part `parte` of the workbook at `libro`.
std::string leer_parte(const std::string& libro, std::string_view parte, const std::string& ruta);

// Writes into `salida` (still to be confirmed) a workbook with the parts of the one at
// `origen`, in their order and as they are stored, but for `parte`, which holds `contenido`.
void reempaquetar(const std::string& origen, std::string_view parte, const Comprimido& contenido,
                  plataforma::ArchivoDeSalida& salida, const std::string& ruta);

}  // namespace kestravo
