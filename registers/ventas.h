#pragma once

#include <array>
#include <chrono>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "registers/avisos.h"
#include "registers/diseno_registro.h"
#include "registers/lineas_txt.h"
#include "sheet/hoja.h"

namespace kestravo {

// The 33 fields of a sales record, in order.
std::span<const Campo> campos_ventas();

// The computed amount columns of the credit-note adjustment, in order.
inline constexpr std::array<std::string_view, 4> kColumnasCalculadas = {
    "BASE IMP GRAV CALCULADA", "DSCTO BASE IMP CALCULADA", "IGV CALCULADO",
    "DSCTO IGV CALCULADO"};

// Prepares the sheet in place, adds the computed amounts and hands the record lines to
// `destino` in sheet order. Failures of the preparation and the adjustment are raised
// unchanged (a Fallo); a row that cannot be built is reported through `avisos` and the
// result is false (the lines before it may have reached `destino`).
bool generar_ventas(Hoja& hoja, Avisos& avisos, DestinoDeLineas& destino);

// The four computed amounts of one prepared row, in the order of kColumnasCalculadas: 0.0
// each for a credit note ("TIPO CP" the text "07") whose reference date falls in another
// month than its emission date; the sheet's own amounts otherwise.
std::array<ValorCelda, 4> ventas_calcular_valores(const Fila& row);

// The two halves of that test, for whoever must tell in advance which rows it zeroes. A
// credit note: "TIPO CP" the text "07" as the sheet holds it (a number 7 is not one).
bool ventas_es_nota_de_credito(const ValorCelda& tipo_cp);
// Its amounts are zeroed: the days of its prepared emission and reference dates fall in
// different months, a missing date being 1 January 1970 as a prepared row reads it.
bool ventas_referencia_de_otro_mes(std::chrono::year_month_day emision,
                                   std::chrono::year_month_day referencia);

// Whether the adjustment writes the amounts of one prepared row as 0.00: a credit note of
// another month than the document it modifies.
bool ventas_anota_en_cero(const Fila& row);

// The record line of one prepared and adjusted row, without line end.
std::string ventas_fila_a_txt(const Fila& row);

// The text columns the preparation normalises before the lines are built.
std::span<const std::string_view> columnas_normalizadas_ventas();

// The columns the conversion cannot do without, in the order it looks for them: the
// first the sheet lacks is the missing column it reports.
std::vector<std::string_view> columnas_necesarias_ventas();

}  // namespace kestravo
