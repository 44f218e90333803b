#include "run/documentos_del_libro_de.h"

#include <string>
#include <vector>

#include "run/comprobar_datos.h"
#include "run/tipos_registro.h"
#include "sheet/fallo.h"
#include "sheet/leer_hoja.h"
#include "sheet/preparaciones.h"

namespace kestravo {

std::optional<DocumentosDelLibro> documentos_del_libro_de(DatosProceso datos, Avisos& avisos) {
    comprobar_datos(datos, false);
    const TipoRegistro* tipo = buscar_tipo_registro(datos.opcion);
    try {
        if (tipo == nullptr || tipo->conversion == nullptr) {
            throw Fallo(TipoFallo::valor_invalido,
                        "El tipo de registro '" + datos.opcion + "' no está disponible.");
        }
        if (tipo->etiqueta != "Compras RCE" && tipo->etiqueta != "Ventas RVIE") {
            throw Fallo(TipoFallo::valor_invalido,
                        "SUNAT no hace propuesta del registro '" + datos.opcion +
                            "': solo se concilian Compras RCE y Ventas RVIE.");
        }
        const std::vector<std::string> columnas_texto(tipo->columnas_texto.begin(),
                                                      tipo->columnas_texto.end());
        Hoja hoja = leer_hoja(datos.archivo_excel, columnas_texto);
        hoja.fijar_columna("PERIODO", ValorCelda::texto(datos.periodo));
        hoja.fijar_columna("RUC", ValorCelda::texto(datos.ruc));
        hoja.fijar_columna("RAZON SOCIAL EMISOR", ValorCelda::texto(datos.razon_social));
        rellenar_vacios(hoja, ValorCelda::texto(""));
        DocumentosDelLibro documentos(
            tipo->etiqueta == "Ventas RVIE" ? RegistroConciliado::ventas : RegistroConciliado::compras,
            datos.ruc);
        if (!tipo->conversion(hoja, avisos, documentos)) return std::nullopt;
        // Only the prepared sheet tells which rows the adjustment wrote as 0.00.
        if (tipo->anota_en_cero != nullptr) {
            documentos.marcar_en_cero(
                [&](std::size_t fila) { return tipo->anota_en_cero(hoja.fila(fila)); });
        }
        return documentos;
    } catch (const Fallo& f) {
        reportar_fallo(f, avisos);
    } catch (const std::exception& e) {
        reportar_fallo(Fallo(TipoFallo::error_lectura, e.what()), avisos);
    }
    return std::nullopt;
}

}  // namespace kestravo
