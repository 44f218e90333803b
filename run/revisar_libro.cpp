/*
 * Loads a workbook and hands it to the review of its register kind, never to the conversion. The
 * input checks run before the try block, so their exceptions reach the caller, while failures in
 * the lookup, load, column check or review end as a report in `avisos` and an empty result.
 */
#include "run/revisar_libro.h"

#include <string>
#include <vector>

#include "run/comprobar_datos.h"
#include "run/tipos_registro.h"
#include "sheet/base/fallo.h"
#include "sheet/leer_hoja.h"

namespace kestravo {

std::optional<Revision> revisar_libro(DatosProceso datos, Avisos& avisos) {
    comprobar_datos(datos, false);
    try {
        const TipoRegistro* tipo = &tipo_disponible(datos.opcion);
        const Hoja hoja = leer_hoja_del_registro(*tipo, datos.archivo_excel);
        // What the conversion would stop at, so that a clean review means a conversion
        // that goes through.
        for (const std::string_view columna : tipo->columnas_necesarias()) {
            if (!hoja.tiene_columna(columna)) throw Fallo::columna_faltante(columna);
        }
        return revisar(hoja, tipo->revision(), datos.ruc, datos.periodo);
    } catch (const Fallo& f) {
        // Fallo derives from std::exception, so this handler must come first; otherwise each
        // failure would lose its kind and be reported as error_lectura.
        reportar_fallo(f, avisos);
    } catch (const std::exception& e) {
        reportar_fallo(Fallo(TipoFallo::error_lectura, e.what()), avisos);
    }
    return std::nullopt;
}

}  // namespace kestravo
