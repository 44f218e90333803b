#pragma once

#include "registers/avisos.h"
#include "run/datos_proceso.h"
#include "sheet/base/fallo.h"

namespace kestravo {

// Trims the RUC and the period, then checks the inputs of a job in the order the user
// reads the form. `con_razon_social`: the business name is one of the required fields.
// A failed check throws FalloValidacion with its message.
void comprobar_datos(DatosProceso& datos, bool con_razon_social);

// Shows a failure met after the input checks: the box its kind calls for, and for a read
// failure a diagnostic line too.
void reportar_fallo(const Fallo& fallo, Avisos& avisos);

}  // namespace kestravo
