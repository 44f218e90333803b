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

// The 45 fields of a non-domiciled purchases record, in order.
std::span<const Campo> campos_no_domiciliado();

// Prepares the sheet in place and hands its record lines to `destino` in sheet order. A
// missing "FECHA DE EMISION" is raised unchanged (a Fallo); a row that cannot be built is
// reported through `avisos` and the result is false (the lines before it may have reached
// `destino`).
bool generar_no_domiciliado(Hoja& hoja, Avisos& avisos, DestinoDeLineas& destino);

// The record line of one row of a prepared sheet, without line end.
std::string no_domiciliado_fila_a_txt(const Fila& row);

// The text columns the preparation normalises before the lines are built.
std::span<const std::string_view> columnas_normalizadas_no_domiciliado();

// The columns the conversion cannot do without, in the order it looks for them: the
// first the sheet lacks is the missing column it reports.
std::vector<std::string_view> columnas_necesarias_no_domiciliado();

}  // namespace kestravo
