#include "run/procesar.h"

#include <future>
#include <string>
#include <vector>

#include "revision/revision.h"
#include "run/comprobar_datos.h"
#include "run/escribir_revision.h"
#include "run/escritura.h"
#include "run/rutas_salida.h"
#include "run/tipos_registro.h"
#include "sheet/fallo.h"
#include "sheet/leer_hoja.h"

namespace kestravo {

namespace {

// The review's workbook beside the TXT. It never decides the conversion: a report that
// cannot be written is one diagnostic line.
void escribir_informe(const Revision& revision, const std::string& ruta,
                      ResultadoProceso& resultado, Avisos& avisos) {
    resultado.observaciones = revision.observaciones.size();
    resultado.rechazos = revision.rechazos();
    try {
        escribir_revision(revision, ruta);
        resultado.ruta_revision = ruta;
    } catch (const std::exception& e) {
        avisos.diagnostico("No se pudo escribir la revisión: " + std::string(e.what()));
    }
}

}  // namespace

ResultadoProceso procesar(DatosProceso datos, Avisos& avisos) {
    comprobar_datos(datos, true);

    const TipoRegistro* tipo = buscar_tipo_registro(datos.opcion);
    try {
        if (tipo == nullptr || tipo->conversion == nullptr) {
            throw Fallo(TipoFallo::valor_invalido,
                        "El tipo de registro '" + datos.opcion + "' no está disponible.");
        }
        std::optional<LineasTxt> lineas;
        Revision revision;
        {
            const std::vector<std::string> columnas_texto(tipo->columnas_texto.begin(),
                                                          tipo->columnas_texto.end());
            Hoja hoja = leer_hoja(datos.archivo_excel, columnas_texto);
            // Before stamping and filling: the review tells an empty cell from a zero.
            revision = revisar(hoja, tipo->revision(), datos.ruc, datos.periodo);
            hoja.fijar_columna("PERIODO", ValorCelda::texto(datos.periodo));
            hoja.fijar_columna("RUC", ValorCelda::texto(datos.ruc));
            hoja.fijar_columna("RAZON SOCIAL EMISOR", ValorCelda::texto(datos.razon_social));
            rellenar_vacios(hoja, ValorCelda::texto(""));
            lineas = tipo->conversion(hoja, avisos);
        }  // the sheet is no longer needed: free it before the files are written
        if (!lineas) return {};

        const std::string base =
            "LE" + datos.ruc + datos.periodo + std::string(tipo->codigo_archivo);
        const std::string nombre_txt = base + ".TXT";
        const std::string nombre_zip = base + ".zip";
        const std::string carpeta = ruta_salida(datos.archivo_excel);
        ResultadoProceso resultado{.exito = true,
                                   .ruta_completa = unir_ruta(carpeta, nombre_txt),
                                   .ruta_zip = unir_ruta(carpeta, nombre_zip),
                                   .ruta_revision = {}};

        // Deflating costs as much as reading the workbook: it runs on the other core while
        // the TXT is written.
        auto comprimido = std::async(std::launch::async, comprimir, std::string_view(lineas->contenido()));
        const std::time_t hora = escribir_txt(resultado.ruta_completa, lineas->contenido());
        escribir_zip(resultado.ruta_zip, nombre_txt, comprimido.get(), hora);
        escribir_informe(revision, unir_ruta(carpeta, base + "_revision.xlsx"), resultado, avisos);
        return resultado;
    } catch (const Fallo& f) {
        reportar_fallo(f, avisos);
    } catch (const std::exception& e) {
        reportar_fallo(Fallo(TipoFallo::error_lectura, e.what()), avisos);
    }
    return {};
}

}  // namespace kestravo
