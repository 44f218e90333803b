#pragma once

// The typing rules: the grid as stored becomes the Hoja, its columns named from row 1 and
// the kind of each column settled.

#include <string>
#include <vector>

#include "sheet/hoja.h"
#include "sheet/parts/worksheet_grid.h"

namespace kestravo {

// Names the columns from row 1 and settles every column's kinds, giving the Hoja.
// `textos` must be the store the grid's texts live in.
Hoja asentar_hoja(SheetGrid grid, TextStore textos,
                  const std::vector<std::string>& columnas_como_texto);

// Header names made unique from left to right: «A», «A», «A.1» give «A», «A.1», «A.1.1».
std::vector<std::string> nombres_unicos(std::vector<std::string> nombres);

}  // namespace kestravo
