#pragma once

#include "run/datos_proceso.h"
#include "sheet/hoja.h"

namespace kestravo {

// The sheet as the register's conversion receives it: the columns the run sets ("PERIODO",
// "RUC", "RAZON SOCIAL EMISOR") stamped on every row with the values entered, and every
// empty cell filled with the empty text.
void sellar_hoja(Hoja& hoja, const DatosProceso& datos);

}  // namespace kestravo
