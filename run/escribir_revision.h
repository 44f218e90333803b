#pragma once

#include <memory>
#include <stop_token>
#include <string>

#include "platform/archivo_de_salida.h"
#include "revision/revision.h"

namespace kestravo {

// Writes the review as a workbook at `ruta`, creating or replacing it only once it is
// complete: sheet "Observaciones" (one row per observation, by Excel row; when they do
// not fit in a worksheet, a last row says how many were left out) and sheet "Resumen".
// Failures are Fallo as for the TXT file.
void escribir_revision(const Revision& revision, const std::string& ruta);

// The same workbook for a report that must appear only together with its register: written
// at a temporary name beside `ruta` and handed back to be confirmed once the register
// exists (dropping it removes it). It consumes `revision`, releasing each observation once
// written. When `parar` is requested it stops early and gives nothing.
std::unique_ptr<plataforma::ArchivoDeSalida> preparar_revision(Revision revision,
                                                               const std::string& ruta,
                                                               std::stop_token parar = {});

}  // namespace kestravo
