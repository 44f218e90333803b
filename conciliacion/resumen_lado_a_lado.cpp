/*
 * Joins the totals of both sides by document type through an ordered map, so that a type present
 * on one side alone still gets its line, and puts the grand total last.
 */
#include "conciliacion/resumen_lado_a_lado.h"

#include <array>
#include <map>

namespace kestravo {

std::vector<TotalesLadoALado> totales_lado_a_lado(const Conciliacion& c) {
    std::map<std::string_view, std::array<const TotalDeTipo*, 2>> por_tipo;
    std::array<const TotalDeTipo*, 2> generales = {nullptr, nullptr};
    for (int lado = 0; lado < 2; ++lado) {
        for (const TotalDeTipo& t : lado == 0 ? c.libro : c.propuesta) {
            // A type's first use creates its pair with both pointers null, so the side that lacks
            // it stays null.
            if (t.tipo_cp == "TOTAL") generales[lado] = &t;
            else por_tipo[t.tipo_cp][lado] = &t;
        }
    }
    std::vector<TotalesLadoALado> lineas;
    lineas.reserve(por_tipo.size() + 1);
    for (const auto& [tipo, lados] : por_tipo) lineas.push_back({tipo, lados[0], lados[1]});
    lineas.push_back({"TOTAL", generales[0], generales[1]});
    return lineas;
}

}  // namespace kestravo
