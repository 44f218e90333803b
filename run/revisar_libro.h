#pragma once

#include <optional>

#include "registers/avisos.h"
#include "revision/revision.h"
#include "run/datos_proceso.h"

namespace kestravo {

// Reviews the workbook of `datos` without converting it or writing anything: the same
// input checks as `procesar`, except that the business name may be empty; the same load;
// then every column the register's conversion needs must exist.
//
// A failed input check throws FalloValidacion with the check's message; nothing was
// shown. A workbook that cannot be read or lacks a needed column is reported through
// `avisos` exactly as `procesar` reports it, and gives no result.
std::optional<Revision> revisar_libro(DatosProceso datos, Avisos& avisos);

}  // namespace kestravo
