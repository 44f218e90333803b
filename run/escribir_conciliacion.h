#pragma once

#include <string>

#include "conciliacion/conciliar.h"

namespace kestravo {

// Writes the reconciliation as a workbook at `ruta`, creating or replacing it only once it
// is complete: sheet "Conciliación" (one row per finding, in their order, under a bold frozen
// header with a filter) and sheet "Resumen" (both sides' documents and amounts in soles per
// TIPO CP, side by side). Failures are Fallo as for the TXT file.
void escribir_conciliacion(const Conciliacion& conciliacion, const std::string& ruta);

}  // namespace kestravo
