#pragma once

#include <string_view>
#include <vector>

#include "conciliacion/conciliar.h"

namespace kestravo {

// One line of the two sides' totals side by side: a TIPO CP either side has, with each
// side's totals, or nothing where that side has no document of the type.
struct TotalesLadoALado {
    std::string_view tipo_cp;  // «TOTAL» on the last line
    const TotalDeTipo* libro = nullptr;
    const TotalDeTipo* propuesta = nullptr;
};

// The TIPO CPs of both sides in their order, then the grand total. The lines point into
// `conciliacion`.
std::vector<TotalesLadoALado> totales_lado_a_lado(const Conciliacion& conciliacion);

}  // namespace kestravo
