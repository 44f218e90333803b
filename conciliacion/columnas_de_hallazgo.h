#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "conciliacion/conciliar.h"

namespace kestravo {

// A finding's columns as the report's sheet and the desktop's table show them, in order.
enum class ColumnaDeHallazgo : std::uint8_t {
    clase, car, tipo_cp, serie, numero, fila, archivo, linea, campo, libro, propuesta, mensaje,
};

inline constexpr std::array<std::string_view, 12> kEncabezadosDeHallazgo = {
    "Clase", "CAR", "Tipo CP", "Serie", "Número", "Fila", "Archivo", "Línea",
    "Campo", "Libro", "Propuesta", "Mensaje"};

// The text of `columna`; empty where the finding has nothing there, and for Fila and Línea,
// which are numbers.
std::string_view texto_de_columna(const Hallazgo& h, ColumnaDeHallazgo columna);

// The Excel row (Fila) or the proposal's line (Línea); nothing where the finding has no
// such side, and for the other columns.
std::optional<std::size_t> numero_de_columna(const Hallazgo& h, ColumnaDeHallazgo columna);

}  // namespace kestravo
