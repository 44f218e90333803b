/*
 * Lets a library that opens files by name write a workbook under a temporary name, and turns
 * system and library errors into a Fallo.
 */
#include "run/libro_por_nombre.h"

#include <cerrno>

#include "platform/archivo_de_salida.h"
#include "platform/mensajes_sistema.h"
#include "run/fallo_de_escritura.h"

namespace kestravo {

void escribir_libro_por_nombre(const std::string& ruta,
                               const std::function<void(const std::string& temporal)>& escribir) {
    try {
        plataforma::ArchivoDeSalida archivo(ruta);
        // Closed before the library opens the same name for itself.
        archivo.cerrar();
        escribir(archivo.ruta_temporal());
        archivo.confirmar();
    } catch (const plataforma::ErrorDeSistema& e) {
        throw fallo_de_escritura(ruta, e);
    }
}

void cerrar_libro(lxw_workbook* libro, const std::string& ruta) {
    // Cleared so that a value left by an earlier call is not taken for the reason of this failure.
    errno = 0;
    const lxw_error error = workbook_close(libro);  // frees the workbook whatever happens
    if (error != LXW_NO_ERROR) {
        throw fallo_de_escritura(ruta, errno != 0 ? describir_errno(errno) : lxw_strerror(error));
    }
}

}  // namespace kestravo
