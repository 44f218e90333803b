#pragma once

#include <QString>
#include <string>
#include <vector>

#include "registers/libro_de_compras.h"

namespace kestravo::test {

// Writes an .xlsx workbook whose only worksheet holds `filas` from A1 on (text and number
// cells, numbers with their format), as filas_del_libro builds them.
void escribir_libro(const QString& ruta, const std::vector<std::vector<Cell>>& filas);

// A purchases workbook with the template's header row and no data rows.
void libro_solo_encabezados(const QString& ruta);

// The template's purchases headers without `columna`.
std::vector<std::string> compras_sin(const std::string& columna);

// A legacy .xls workbook: the compound-file signature and padding.
void libro_xls(const QString& ruta);

}  // namespace kestravo::test
