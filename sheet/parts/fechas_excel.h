#pragma once

// The date-times cells hold: date-formatted serial numbers in either date system, and ISO
// dates.

#include <optional>
#include <string_view>

#include "sheet/base/valor_celda.h"

namespace kestravo {

// The date-time a date-formatted number denotes. In the 1900 system serial 1 is
// 1 January 1900 and serial 61 is 1 March 1900; the serial 60, Excel's nonexistent
// 29 February 1900, reads as 28 February. A time of day without a date (0 <= serial < 1)
// falls on the day before 1 January 1900 (1904 system: on 1 January 1904). The fraction
// of a day is rounded to the millisecond. A serial whose date would fall outside the
// years 1 to 9999 (negative, huge, not finite) has no date: nullopt.
std::optional<FechaHora> fecha_de_serial(double serial, bool sistema_1904);

// An ISO 8601 date "YYYY-MM-DD", optionally followed by "T" and "HH:MM[:SS[.fraction]]"
// and a "Z"; as stored in cells of type "d". nullopt for anything else.
std::optional<FechaHora> fecha_iso(std::string_view texto);

// Whether the calendar fields name a real date and time of day.
bool fecha_valida(int anio, int mes, int dia);

}  // namespace kestravo
