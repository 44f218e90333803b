#include "run/procesar.h"

#include <filesystem>
#include <future>
#include <string>
#include <vector>

#include "platform/rutas.h"
#include "run/escritura.h"
#include "run/rutas_salida.h"
#include "run/tipos_registro.h"
#include "run/validaciones.h"
#include "sheet/espacios.h"
#include "sheet/fallo.h"
#include "sheet/leer_hoja.h"

namespace kestravo {

namespace {

void validar(const DatosProceso& d) {
    if (d.archivo_excel.empty() || d.periodo.empty() || d.ruc.empty() || d.razon_social.empty()) {
        throw FalloValidacion(
            "Todos los campos son obligatorios. Por favor, complete la información.");
    }
    if (!validar_ruc(d.ruc)) {
        throw FalloValidacion("El RUC '" + d.ruc +
                              "' es inválido. Debe tener exactamente 11 dígitos numéricos.");
    }
    if (!validar_periodo(d.periodo)) {
        throw FalloValidacion("El periodo '" + d.periodo +
                              "' es incorrecto. Use el formato AAAAMM (ejemplo: 202603).");
    }
    std::error_code ec;
    if (!std::filesystem::exists(plataforma::ruta_del_sistema(d.archivo_excel), ec)) {
        throw FalloValidacion("No se pudo encontrar el archivo en la ruta:\n" + d.archivo_excel);
    }
}

void reportar(const Fallo& f, Avisos& avisos) {
    switch (f.tipo()) {
        case TipoFallo::valor_invalido: avisos.advertencia("Atención", f.descripcion()); return;
        case TipoFallo::archivo_no_encontrado:
            avisos.error("Archivo No Encontrado", f.descripcion());
            return;
        case TipoFallo::columna_faltante:
        case TipoFallo::error_lectura: break;
    }
    avisos.error("Error", "No se pudo procesar el archivo:\n" + f.descripcion());
    avisos.diagnostico("Error procesando el archivo: " + f.descripcion());
}

}  // namespace

ResultadoProceso procesar(DatosProceso datos, Avisos& avisos) {
    datos.ruc = std::string(recortar(datos.ruc));
    datos.periodo = std::string(recortar(datos.periodo));
    validar(datos);

    const TipoRegistro* tipo = buscar_tipo_registro(datos.opcion);
    try {
        if (tipo == nullptr || tipo->conversion == nullptr) {
            throw Fallo(TipoFallo::valor_invalido,
                        "El tipo de registro '" + datos.opcion + "' no está disponible.");
        }
        std::optional<LineasTxt> lineas;
        {
            const std::vector<std::string> columnas_texto(tipo->columnas_texto.begin(),
                                                          tipo->columnas_texto.end());
            Hoja hoja = leer_hoja(datos.archivo_excel, columnas_texto);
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
        ResultadoProceso resultado{true, unir_ruta(carpeta, nombre_txt),
                                   unir_ruta(carpeta, nombre_zip)};

        // Deflating costs as much as reading the workbook: it runs on the other core while
        // the TXT is written.
        auto comprimido = std::async(std::launch::async, comprimir, std::string_view(lineas->contenido()));
        const std::time_t hora = escribir_txt(resultado.ruta_completa, lineas->contenido());
        escribir_zip(resultado.ruta_zip, nombre_txt, comprimido.get(), hora);
        return resultado;
    } catch (const Fallo& f) {
        reportar(f, avisos);
    } catch (const std::exception& e) {
        reportar(Fallo(TipoFallo::error_lectura, e.what()), avisos);
    }
    return {};
}

}  // namespace kestravo
