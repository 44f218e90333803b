/*
 * Stamps the run's three values on the sheet, then turns cells still empty into the empty text,
 * which ValorCelda keeps distinct from the empty value.
 */
#include "run/sellar_hoja.h"

#include "sheet/preparaciones.h"

namespace kestravo {

void sellar_hoja(Hoja& hoja, const DatosProceso& datos) {
    hoja.fijar_columna("PERIODO", ValorCelda::texto(datos.periodo));
    hoja.fijar_columna("RUC", ValorCelda::texto(datos.ruc));
    hoja.fijar_columna("RAZON SOCIAL EMISOR", ValorCelda::texto(datos.razon_social));
    rellenar_vacios(hoja, ValorCelda::texto(""));
}

}  // namespace kestravo
