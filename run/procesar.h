#pragma once

#include "registers/avisos.h"
#include "run/datos_proceso.h"

namespace kestravo {

// Runs one conversion job: checks the inputs, loads the workbook's first worksheet,
// stamps the taxpayer's data, converts the rows of the chosen register kind and writes
// the TXT file and its ZIP archive next to the workbook.
//
// A failed input check throws FalloValidacion with the check's message; nothing was
// shown. Every later failure is reported through `avisos`, once, and gives exito false.
ResultadoProceso procesar(DatosProceso datos, Avisos& avisos);

}  // namespace kestravo
