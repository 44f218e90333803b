#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "registers/avisos.h"
#include "registers/diseno_registro.h"
#include "registers/lineas_txt.h"
#include "sheet/hoja.h"

namespace kestravo {

// How a register reports a row that cannot become a record line.
struct EtapaDeFilas {
    std::span<const Campo> campos;
    TituloDeCaja titulo;                              // the error box's title
    std::function<std::string(std::string_view)> texto;  // the box's text for description e
    // The standard-output line for e, when the register writes one.
    std::function<std::string(std::string_view)> diagnostico = nullptr;
    bool con_traza = false;  // follow the diagnostic line with where the failure happened
};

// Builds one line per data row and hands them to `destino` in sheet order, a block at a
// time, built on every core. On the first row that fails, reports it as `etapa` says and
// returns false: the blocks before it have reached `destino`, which the caller discards.
// What `destino` throws reaches the caller.
bool construir_lineas(const Hoja& hoja, const EtapaDeFilas& etapa, Avisos& avisos,
                      DestinoDeLineas& destino);

}  // namespace kestravo
