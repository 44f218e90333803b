#pragma once

#include <string>

#include "revision/revision.h"

namespace kestravo {

// Writes the review as a workbook at `ruta`, creating or replacing it only once it is
// complete: sheet "Observaciones" (one row per observation, by Excel row; when they do
// not fit in a worksheet, a last row says how many were left out) and sheet "Resumen".
// Failures are Fallo as for the TXT file.
void escribir_revision(const Revision& revision, const std::string& ruta);

}  // namespace kestravo
