#pragma once

#include <optional>

#include "registers/avisos.h"
#include "registers/lineas_txt.h"
#include "sheet/hoja.h"

namespace kestravo::test {

// A register's lines as a conversion (generar_compras, generar_ventas, ...) gives them,
// kept in memory: no result when a row fails.
template <typename Conversion>
std::optional<LineasTxt> en_memoria(Conversion generar, Hoja& hoja, Avisos& avisos) {
    LineasTxt lineas;
    if (!generar(hoja, avisos, lineas)) return std::nullopt;
    return lineas;
}

}  // namespace kestravo::test
