#include <zip.h>

#include <string>

#include "platform/archivo_de_salida.h"
#include "run/destino_zip.h"
#include "run/escritura.h"
#include "run/fallo_de_escritura.h"
#include "run/fuente_comprimida.h"
#include "sheet/base/fallo.h"

namespace kestravo {

namespace {

// libzip builds the archive of the one entry into `destino`'s file.
void escribir_archivo(const std::string& ruta, std::string_view nombre_entrada,
                      const Comprimido& comprimido, std::time_t hora, DestinoZip& destino) {
    FuenteComprimida fuente_datos(comprimido);
    zip_t* archivo = destino.abrir(ruta);
    const auto descartar_y_fallar = [&](zip_error_t* e) {
        const Fallo f = destino.fallo(ruta, e);
        zip_discard(archivo);
        return f;
    };
    zip_source_t* fuente = fuente_datos.para(archivo);
    if (fuente == nullptr) throw descartar_y_fallar(zip_get_error(archivo));
    const std::string nombre(nombre_entrada);
    const zip_int64_t indice = zip_file_add(archivo, nombre.c_str(), fuente, ZIP_FL_ENC_UTF_8);
    if (indice < 0) {
        zip_source_free(fuente);
        throw descartar_y_fallar(zip_get_error(archivo));
    }
    if (zip_set_file_compression(archivo, static_cast<zip_uint64_t>(indice), ZIP_CM_DEFLATE, 0) != 0 ||
        zip_file_set_mtime(archivo, static_cast<zip_uint64_t>(indice), hora, 0) != 0) {
        throw descartar_y_fallar(zip_get_error(archivo));
    }
    if (zip_close(archivo) != 0) throw descartar_y_fallar(zip_get_error(archivo));
}

}  // namespace

// The archive is written like the TXT, so that it keeps the same promises: a destination
// that a direct write would refuse is refused, and one that exists keeps its mode.
void escribir_zip(const std::string& ruta, std::string_view nombre_entrada,
                  const Comprimido& comprimido, std::time_t hora) {
    try {
        plataforma::ArchivoDeSalida salida(ruta);
        DestinoZip destino(salida);
        escribir_archivo(ruta, nombre_entrada, comprimido, hora, destino);
        salida.confirmar();
    } catch (const plataforma::ErrorDeSistema& e) {
        throw fallo_de_escritura(ruta, e);
    }
}

}  // namespace kestravo
