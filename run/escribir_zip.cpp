#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "platform/archivo_de_salida.h"
#include "platform/mensajes_sistema.h"
#include "run/escritura.h"
#include "run/fallo_de_escritura.h"
#include "run/fuente_comprimida.h"
#include "sheet/fallo.h"

namespace kestravo {

namespace {

// The archive's own file, which libzip writes through this as it builds the archive: built
// in memory first, the archive took a fresh page per 4 KiB and was copied twice. To libzip
// it is an archive with nothing in it yet, which ZIP_TRUNCATE replaces.
struct Destino {
    explicit Destino(plataforma::ArchivoDeSalida& archivo) : salida(archivo) {}

    plataforma::ArchivoDeSalida& salida;
    std::uint64_t posicion = 0;
    std::uint64_t largo = 0;
    zip_error_t error{};
    // What the file refused, with the system's reason, for the caller to report: libzip
    // only learns that the write failed.
    std::optional<plataforma::ErrorDeSistema> fallo;
};

zip_int64_t escribir_destino(Destino& d, void* datos, zip_uint64_t largo, zip_source_cmd_t cmd) {
    switch (cmd) {
        case ZIP_SOURCE_OPEN:
        case ZIP_SOURCE_READ:  // nothing to read in an archive with nothing in it
        case ZIP_SOURCE_TELL:
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_BEGIN_WRITE:
        case ZIP_SOURCE_COMMIT_WRITE:
        case ZIP_SOURCE_ROLLBACK_WRITE:  // the file is removed unless it is confirmed
        case ZIP_SOURCE_REMOVE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_SEEK: {
            const auto* a = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, datos, largo, &d.error);
            if (a == nullptr) return -1;
            if (a->offset != 0) {
                zip_error_set(&d.error, ZIP_ER_INVAL, 0);
                return -1;
            }
            return 0;
        }
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(datos);
            zip_stat_init(st);
            st->valid = ZIP_STAT_SIZE;
            st->size = 0;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_WRITE:
            d.salida.escribir(std::string_view(static_cast<const char*>(datos), static_cast<std::size_t>(largo)));
            d.posicion += largo;
            d.largo = std::max(d.largo, d.posicion);
            return static_cast<zip_int64_t>(largo);
        case ZIP_SOURCE_SEEK_WRITE: {
            const auto* a = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, datos, largo, &d.error);
            if (a == nullptr) return -1;
            const std::int64_t base = a->whence == SEEK_SET   ? 0
                                      : a->whence == SEEK_CUR ? static_cast<std::int64_t>(d.posicion)
                                                              : static_cast<std::int64_t>(d.largo);
            const std::int64_t nueva = base + a->offset;
            if ((a->whence != SEEK_SET && a->whence != SEEK_CUR && a->whence != SEEK_END) || nueva < 0 ||
                nueva > static_cast<std::int64_t>(d.largo)) {
                zip_error_set(&d.error, ZIP_ER_INVAL, 0);
                return -1;
            }
            d.salida.ir_a(static_cast<std::uint64_t>(nueva));
            d.posicion = static_cast<std::uint64_t>(nueva);
            return 0;
        }
        case ZIP_SOURCE_TELL_WRITE: return static_cast<zip_int64_t>(d.posicion);
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&d.error, datos, largo);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(
                ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
                ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS,
                ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE,
                ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
        default:
            zip_error_set(&d.error, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

zip_int64_t destino_del_archivo(void* estado, void* datos, zip_uint64_t largo, zip_source_cmd_t cmd) {
    auto* d = static_cast<Destino*>(estado);
    try {
        return escribir_destino(*d, datos, largo, cmd);
    } catch (const plataforma::ErrorDeSistema& e) {
        d->fallo = e;
        zip_error_set(&d->error, ZIP_ER_WRITE, 0);
        return -1;
    } catch (...) {  // nothing may cross libzip's C frames
        zip_error_set(&d->error, ZIP_ER_MEMORY, 0);
        return -1;
    }
}

std::string razon(zip_error_t* error) {
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0) {
        return describir_errno(zip_error_code_system(error));
    }
    return zip_error_strerror(error);
}

// libzip builds the archive of the one entry into `destino`'s file.
void escribir_archivo(const std::string& ruta, std::string_view nombre_entrada,
                      const Comprimido& comprimido, std::time_t hora, Destino& destino) {
    // What the file refused comes with the system's reason; libzip would only say that
    // writing failed.
    const auto fallar = [&](zip_error_t* e) {
        return destino.fallo ? fallo_de_escritura(ruta, *destino.fallo) : fallo_de_escritura(ruta, razon(e));
    };
    FuenteComprimida fuente_datos(comprimido);
    zip_error_t error;
    zip_error_init(&error);
    const std::unique_ptr<zip_error_t, decltype(&zip_error_fini)> liberar_error(&error, &zip_error_fini);

    zip_source_t* archivo_fuente = zip_source_function_create(destino_del_archivo, &destino, &error);
    if (archivo_fuente == nullptr) throw fallar(&error);
    zip_t* archivo = zip_open_from_source(archivo_fuente, ZIP_TRUNCATE, &error);
    if (archivo == nullptr) {
        zip_source_free(archivo_fuente);
        throw fallar(&error);
    }
    const auto descartar_y_fallar = [&](zip_error_t* e) {
        const Fallo f = fallar(e);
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
        Destino destino(salida);
        zip_error_init(&destino.error);
        const std::unique_ptr<zip_error_t, decltype(&zip_error_fini)> liberar(&destino.error,
                                                                              &zip_error_fini);
        escribir_archivo(ruta, nombre_entrada, comprimido, hora, destino);
        salida.confirmar();
    } catch (const plataforma::ErrorDeSistema& e) {
        throw fallo_de_escritura(ruta, e);
    }
}

}  // namespace kestravo
