/*
 * Guards the start of a job and words its failures for the user. comprobar_datos stops at the
 * first bad input by throwing, while reportar_fallo takes a Fallo that was already caught and
 * shows it through Avisos.
 */
#include "run/comprobar_datos.h"

#include <filesystem>
#include <string>

#include "platform/rutas.h"
#include "run/validaciones.h"
#include "sheet/base/espacios.h"

namespace kestravo {

void comprobar_datos(DatosProceso& d, bool con_razon_social) {
    // Trimming comes first and changes the caller's data: a RUC of blanks only counts as missing,
    // and later steps see the trimmed values.
    d.ruc = std::string(recortar(d.ruc));
    d.periodo = std::string(recortar(d.periodo));
    if (d.archivo_excel.empty() || d.periodo.empty() || d.ruc.empty() ||
        (con_razon_social && d.razon_social.empty())) {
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
    // With the error code, exists returns false instead of throwing, so a path that cannot be
    // examined gets the same message as a missing one.
    if (!std::filesystem::exists(plataforma::ruta_del_sistema(d.archivo_excel), ec)) {
        throw FalloValidacion("No se pudo encontrar el archivo en la ruta:\n" + d.archivo_excel);
    }
}

void reportar_fallo(const Fallo& f, Avisos& avisos) {
    // The kinds that break out share the general box and the diagnostic line below; the others
    // return before reaching them.
    switch (f.tipo()) {
        case TipoFallo::valor_invalido: avisos.advertencia(TituloDeCaja::atencion, f.descripcion()); return;
        case TipoFallo::archivo_no_encontrado:
            avisos.error(TituloDeCaja::archivo_no_encontrado, f.descripcion());
            return;
        case TipoFallo::columna_faltante:
        case TipoFallo::error_lectura: break;
    }
    avisos.error(TituloDeCaja::error, "No se pudo procesar el archivo:\n" + f.descripcion());
    avisos.diagnostico("Error procesando el archivo: " + f.descripcion());
}

}  // namespace kestravo
