#pragma once

#include <initializer_list>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "sheet/hoja.h"
#include "sheet/renderizado.h"

namespace kestravo {

// A Hoja built without a workbook: each column a name and its values from top to bottom.
// All columns must have the same number of values. Texts are copied into the Hoja.
struct ColumnaDePrueba {
    std::string nombre;
    std::vector<ValorCelda> valores;
};

inline Hoja hoja_de_prueba(std::initializer_list<ColumnaDePrueba> columnas) {
    const std::size_t filas = columnas.size() == 0 ? 0 : columnas.begin()->valores.size();
    Hoja hoja(std::vector<std::string>{}, std::vector<CellColumn>{}, filas, TextStore{});
    for (const ColumnaDePrueba& c : columnas) {
        if (c.valores.size() != filas) throw std::invalid_argument("columnas de distinto largo");
        const std::size_t j = hoja.asegurar_columna(c.nombre);
        for (std::size_t i = 0; i < filas; ++i) {
            hoja.fijar_celda(i, j, c.valores[i]);
        }
    }
    return hoja;
}

// The column's values from top to bottom (texts borrowed from the Hoja).
inline std::vector<ValorCelda> valores_de(const Hoja& hoja, std::string_view nombre) {
    const std::size_t j = hoja.indice_requerido(nombre);
    std::vector<ValorCelda> valores;
    for (std::size_t i = 0; i < hoja.num_filas(); ++i) valores.push_back(hoja.celda(i, j));
    return valores;
}

// Readable values in test failure messages: the kind and the plain text.
inline void PrintTo(const ValorCelda& v, std::ostream* os) {
    static constexpr const char* kTipos[] = {"vacio", "texto", "entero", "real", "fecha", "booleano"};
    *os << kTipos[static_cast<int>(v.tipo())] << "(" << texto_celda(v) << ")";
}

}  // namespace kestravo
