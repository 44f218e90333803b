#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "conciliacion/conciliar.h"
#include "conciliacion/documentos_del_libro.h"
#include "conciliacion/propuesta.h"
#include "registers/avisos.h"
#include "run/datos_proceso.h"

namespace kestravo {

// A workbook reconciled with SUNAT's proposal: the findings and both sides' documents,
// which the findings point into. It stays where it was made.
struct ConciliacionDelLibro {
    DocumentosDelLibro libro;
    Propuesta propuesta;  // its register and parts; its documents are made into those below
    std::vector<Documento> documentos_de_la_propuesta;
    std::vector<std::string> nombres_de_partes;  // as the findings name them
    Conciliacion conciliacion;

    ConciliacionDelLibro(DocumentosDelLibro l, Propuesta p)
        : libro(std::move(l)), propuesta(std::move(p)) {}
    ConciliacionDelLibro(const ConciliacionDelLibro&) = delete;
    ConciliacionDelLibro& operator=(const ConciliacionDelLibro&) = delete;
};

// Reconciles the workbook of `datos` with the proposal in the files `propuesta`: the
// workbook as `documentos_del_libro_de` reads it (same checks, same failures), then the
// proposal, which must be of the chosen register and of the RUC and period entered.
//
// A failed input check throws FalloValidacion; nothing was shown. Every other failure, of
// the workbook or of a proposal, is reported through `avisos` as `procesar` reports a
// failure, and gives no result.
std::unique_ptr<ConciliacionDelLibro> conciliar_libro(DatosProceso datos,
                                                      std::span<const std::string> propuesta,
                                                      Avisos& avisos);

}  // namespace kestravo
