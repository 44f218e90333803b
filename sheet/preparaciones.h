#pragma once

// What the registers and the review make of a loaded sheet's columns before they read
// them: texts normalised, dates read from what the accountant typed.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/hoja.h"

namespace kestravo {

// The text a value of a listed column becomes in `normalizar_columnas_texto`: a piece of
// the value's own text, or of `buffer`, which it overwrites. A register that renders this
// straight from the value gets the same bytes without storing a text per row.
std::string_view texto_normalizado(const ValorCelda& valor, std::string& buffer);

// Normalises the listed columns to texts, in list order. A listed column the sheet lacks
// is skipped when `solo_presentes`, otherwise a missing-column failure (the columns
// before it stay normalised).
void normalizar_columnas_texto(Hoja& hoja, const std::vector<std::string_view>& columnas_texto,
                               bool solo_presentes);

// Converts one column to date-times or the empty value; a missing column is a
// missing-column failure. Date-times stay as they are. A text, trimmed, is read day first
// as "D/M/YYYY" (day and month of one or two digits), or as ISO "YYYY-MM-DD", optionally
// followed by a time of day "H:MM", "H:MM:SS" or "H:MM:SS.ffffff" (one to six fraction
// digits) after blanks, or after "T" for ISO. A text that names no valid date becomes the
// empty value without failing, as do numbers and booleans: a bare serial number or a flag
// in a date column says nothing reliable about a day.
void convertir_columna_fecha(Hoja& hoja, std::string_view nombre);

// The date-time a trimmed date text names, read as `convertir_columna_fecha` reads it.
std::optional<FechaHora> fecha_de_texto(std::string_view texto);

}  // namespace kestravo
