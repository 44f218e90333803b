#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "registers/avisos.h"
#include "registers/diseno_registro.h"
#include "registers/lineas_txt.h"
#include "sheet/hoja.h"

namespace kestravo {

// The 37 fields of a purchases record, in order.
std::span<const Campo> campos_compras();

// Prepares the purchases sheet in place and hands its record lines to `destino` in sheet
// order. A missing required column is raised unchanged (a Fallo); a row that cannot be
// built is reported through `avisos` and the result is false (the lines before it may have
// reached `destino`).
bool generar_compras(Hoja& hoja, Avisos& avisos, DestinoDeLineas& destino);

// The record line of one row of a prepared purchases sheet, without line end.
std::string compras_fila_a_txt(const Fila& row);

// The columns the conversion cannot do without, in the order it looks for them: the
// first the sheet lacks is the missing column it reports.
std::vector<std::string_view> columnas_necesarias_compras();

}  // namespace kestravo
