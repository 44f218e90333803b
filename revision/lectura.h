#pragma once

#include <chrono>
#include <span>
#include <string>
#include <string_view>

#include "sheet/base/valor_celda.h"
#include "sheet/hoja.h"

namespace kestravo {

// How the review reads a cell: as the conversion would, but before it fills empty cells,
// so that an empty cell is still told apart from a zero or an empty text.

// What a date column's cell holds, read day first as the conversion reads it.
struct Fecha {
    enum class Estado : std::uint8_t { vacia, valida, invalida };
    Estado estado = Estado::vacia;
    std::chrono::year_month_day dia{};
    bool valida() const { return estado == Estado::valida; }
};
Fecha leer_fecha(const ValorCelda& valor);

// "05/03/2026".
std::string texto_de_fecha(std::chrono::year_month_day dia);

// The cell as the user typed it and sees it: texts as they stand, whole numbers without
// ".0", dates dd/mm/aaaa.
std::string valor_tal_cual(const ValorCelda& valor);

// The cell's text without blanks at either end and without the ".0" a number column adds.
std::string texto_limpio(const ValorCelda& valor);

// A code column's value: its clean text, and when that is all digits, zero-filled to `ancho`
// digits as the register writes it (1 → "01") and stripped of leading zeros beyond them
// ("06" → "6" for a one-digit code), so that a code typed with a zero too many still counts.
std::string codigo(const ValorCelda& valor, std::size_t ancho);

// Holds something other than blanks.
bool lleno(const ValorCelda& valor);

// An amount as the conversion reads it; 0 for what does not read as a finite number.
double monto(const ValorCelda& valor);

// "1234.50".
std::string texto_de_monto(double monto);

// A text in an amount cell that the register cannot read as a number, so that it writes
// 0.00 («1,180.00», «S/ 100»). Blanks and a lone "-" stand for no amount.
bool texto_ilegible_como_monto(const ValorCelda& valor);

// The column of `plantilla` that `encabezado`, not one of them, was probably meant to be:
// one the sheet lacks whose name begins the header when both are compared without case,
// accents, blanks or full stops («IGV 18%» → IGV), the longest such; empty when none.
std::string_view columna_parecida(const Hoja& hoja, std::span<const std::string_view> plantilla,
                                  std::string_view encabezado);

// Columns the run sets on every row itself ("RUC", "PERIODO", "RAZON SOCIAL EMISOR"):
// whatever the sheet holds there is not what the register writes.
bool es_columna_de_la_corrida(std::string_view columna);

// "3.745": as the registers write a rate.
std::string texto_de_tipo_cambio(double tasa);

}  // namespace kestravo
