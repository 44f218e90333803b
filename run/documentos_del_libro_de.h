#pragma once

#include <optional>

#include "conciliacion/documentos_del_libro.h"
#include "registers/avisos.h"
#include "run/datos_proceso.h"

namespace kestravo {

// The documents the register of `datos`'s workbook would carry, for reconciling it with
// SUNAT's proposal: the same input checks as a conversion, except that the business name
// may be empty; the same load, stamping and conversion, with the lines read into documents
// instead of written.
//
// A failed input check throws FalloValidacion with the check's message; nothing was shown.
// A register SUNAT makes no proposal of, a workbook that cannot be read, lacks a needed
// column or has a row the conversion refuses is reported through `avisos` exactly as
// `procesar` reports it, and gives no result.
std::optional<DocumentosDelLibro> documentos_del_libro_de(DatosProceso datos, Avisos& avisos);

}  // namespace kestravo
