#include "platform/archivo_de_salida.h"
#include "run/escritura.h"
#include "run/fallo_de_escritura.h"

namespace kestravo {

std::time_t escribir_txt(const std::string& ruta, std::string_view contenido) {
    try {
        plataforma::ArchivoDeSalida archivo(ruta);
        archivo.escribir(contenido);
        const std::time_t hora = archivo.hora_de_modificacion();
        archivo.confirmar();  // the destination keeps the time the archive entry takes
        return hora;
    } catch (const plataforma::ErrorDeSistema& e) {
        throw fallo_de_escritura(ruta, e);
    }
}

}  // namespace kestravo
