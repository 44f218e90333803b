#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "sheet/base/valor_celda.h"
#include "sheet/hoja.h"
#include "sheet/store/cell_storage.h"

namespace kestravo::test {

// Sheets for the register tests, built without a workbook: rows given by column name and
// stamped with the taxpayer's data as the job does before a register is generated. What
// a register's rows hold and the lines they give stay in its own test file.

// One data row: the value under each named column; columns not named stay empty.
using Celdas = std::vector<std::pair<std::string, ValorCelda>>;

inline ValorCelda texto(std::string_view t) { return ValorCelda::texto(t); }
inline ValorCelda entero(std::int64_t n) { return ValorCelda::entero(n); }
inline ValorCelda real(double x) { return ValorCelda::real(x); }
inline ValorCelda fecha(int anio, unsigned mes, unsigned dia, int hora = 0, int minuto = 0) {
    return ValorCelda::fecha(fecha_hora(anio, mes, dia, hora, minuto));
}

// `base` with the cells of `cambios` replaced or added; for rows of sheet values (Celdas)
// and of workbook cells (CeldasLibro) alike.
template <class Valor>
std::vector<std::pair<std::string, Valor>> con(
    std::vector<std::pair<std::string, Valor>> base,
    const std::type_identity_t<std::vector<std::pair<std::string, Valor>>>& cambios) {
    for (const auto& [columna, valor] : cambios) {
        const auto it = std::find_if(base.begin(), base.end(),
                                     [&](const auto& celda) { return celda.first == columna; });
        if (it != base.end()) {
            it->second = valor;
        } else {
            base.emplace_back(columna, valor);
        }
    }
    return base;
}

// `columnas` without those of `quitar`, the others in their order.
inline std::vector<std::string> sin(std::vector<std::string> columnas,
                                    const std::vector<std::string>& quitar) {
    std::erase_if(columnas, [&](const std::string& c) {
        return std::find(quitar.begin(), quitar.end(), c) != quitar.end();
    });
    return columnas;
}

// What the job stamps on every row of the sheet: the data the user typed.
struct Sello {
    std::string_view ruc;
    std::string_view periodo;
    std::string_view razon_social;
};

// The sheet as the job hands it to the conversion: the columns `columnas`, one data row
// per element of `filas` (cells not named stay empty; cells of a column the sheet lacks are
// left out), `sello` stamped on every row ("PERIODO", "RUC" and "RAZON SOCIAL EMISOR", a
// sheet column of that name overwritten) and every empty value turned into the empty text.
inline Hoja hoja_sellada(const std::vector<std::string>& columnas, const std::vector<Celdas>& filas,
                         const Sello& sello) {
    Hoja hoja(std::vector<std::string>{}, std::vector<CellColumn>{}, filas.size(), TextStore{});
    for (const std::string& c : columnas) hoja.asegurar_columna(c);
    for (std::size_t i = 0; i < filas.size(); ++i) {
        for (const auto& [columna, valor] : filas[i]) {
            if (const auto j = hoja.indice(columna)) hoja.fijar_celda(i, *j, valor);
        }
    }
    hoja.fijar_columna("PERIODO", ValorCelda::texto(sello.periodo));
    hoja.fijar_columna("RUC", ValorCelda::texto(sello.ruc));
    hoja.fijar_columna("RAZON SOCIAL EMISOR", ValorCelda::texto(sello.razon_social));
    rellenar_vacios(hoja, ValorCelda::texto(""));
    return hoja;
}

// How many field separators a record line holds: one fewer than its fields.
inline std::size_t separadores(std::string_view linea) {
    return static_cast<std::size_t>(std::count(linea.begin(), linea.end(), '|'));
}

}  // namespace kestravo::test
