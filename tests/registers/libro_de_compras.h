#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "registers/archivos_escritos.h"
#include "registers/encabezados_de_plantilla.h"
#include "registers/hojas_de_registro.h"
#include "support/xlsx_builder.h"

namespace kestravo::test {

// Purchases workbooks for tests: rows given by column name under the template's headers
// (encabezados_de_plantilla.h).

// One row of cells by column name; `con` (hojas_de_registro.h) changes a copy of one.
using CeldasLibro = std::vector<std::pair<std::string, Cell>>;

inline Cell fecha_excel(double serie) { return Cell::formatted(serie, "dd/mm/yyyy"); }
constexpr double k05032026 = 46086;
constexpr double k20022026 = 46073;

// The typical purchase: an invoice with its supplier and amounts, every other cell empty.
inline CeldasLibro fila_tipica_libro() {
    return {{"FECHA EMISION", fecha_excel(k05032026)},
            {"TIPO CP", 1},
            {"SERIE CP", "F001"},
            {"NUMERO CP", 123},
            {"TIPO DOC.", 6},
            {"NUMERO DOC.", "20987654321"},
            {"RAZON SOCIAL", "PROVEEDOR S.R.L."},
            {"BASE IMPONIBLE", 100},
            {"IGV", 18},
            {"IMPORTE TOTAL", 118}};
}

// Its record line for RUC 20123456789, «MI EMPRESA S.A.C.» and period 202603.
constexpr const char* kLineaTipica =
    "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|20987654321|"
    "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|PEN|"
    "||||||1||||";

// A header row of `encabezados`, then one sheet row per element of `filas`.
inline std::vector<std::vector<Cell>> filas_del_libro(
    const std::vector<CeldasLibro>& filas,
    const std::vector<std::string>& encabezados = kPlantillaCompras) {
    std::vector<std::vector<Cell>> libro(1);
    for (const std::string& h : encabezados) libro[0].emplace_back(h);
    for (const CeldasLibro& fila : filas) {
        std::vector<Cell> celdas(encabezados.size());
        for (const auto& [columna, celda] : fila) {
            const auto it = std::find(encabezados.begin(), encabezados.end(), columna);
            if (it == encabezados.end()) throw std::invalid_argument(columna);
            celdas[static_cast<std::size_t>(it - encabezados.begin())] = celda;
        }
        libro.push_back(std::move(celdas));
    }
    return libro;
}

}  // namespace kestravo::test
