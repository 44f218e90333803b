/*
 * Lets libzip build an archive directly in an output file by answering its source callbacks. abrir
 * registers responder with this object as its state; libzip then sends it one command at a time,
 * and atender carries each out on the file while keeping the write position and length itself. An
 * exception from the file cannot travel through libzip, so responder keeps it in rechazo_ and
 * hands back an error code, and fallo later prefers the kept one. libzip holds a bare pointer to
 * the object, which is why the archive must end first.
 */
#include "run/destino_zip.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string_view>

#include "platform/mensajes_sistema.h"
#include "run/fallo_de_escritura.h"

namespace kestravo {

DestinoZip::DestinoZip(plataforma::ArchivoDeSalida& archivo) : salida_(archivo) {
    zip_error_init(&error_);
}

DestinoZip::~DestinoZip() { zip_error_fini(&error_); }

zip_t* DestinoZip::abrir(const std::string& ruta) {
    zip_error_t error;
    zip_error_init(&error);
    // Frees the error on every way out; a thrown Fallo is built before this runs, so it can still
    // read it.
    const std::unique_ptr<zip_error_t, decltype(&zip_error_fini)> liberar(&error, &zip_error_fini);
    zip_source_t* fuente = zip_source_function_create(&DestinoZip::responder, this, &error);
    if (fuente == nullptr) throw fallo(ruta, &error);
    zip_t* archivo = zip_open_from_source(fuente, ZIP_TRUNCATE, &error);
    if (archivo == nullptr) {
        // A failed open leaves the source with the caller; after a successful one the archive owns
        // it and freeing it here would be a double free.
        zip_source_free(fuente);
        throw fallo(ruta, &error);
    }
    return archivo;
}

Fallo DestinoZip::fallo(const std::string& ruta, zip_error_t* error) const {
    return rechazo_ ? fallo_de_escritura(ruta, *rechazo_) : fallo_de_escritura(ruta, razon_de_libzip(error));
}

zip_int64_t DestinoZip::atender(void* datos, zip_uint64_t largo, zip_source_cmd_t cmd) {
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
            const auto* a = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, datos, largo, &error_);
            if (a == nullptr) return -1;
            // The readable side is empty, so offset 0 is the one position it has.
            if (a->offset != 0) {
                zip_error_set(&error_, ZIP_ER_INVAL, 0);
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
            salida_.escribir(std::string_view(static_cast<const char*>(datos), static_cast<std::size_t>(largo)));
            posicion_ += largo;
            // Rewriting earlier bytes must not shrink the length: with 100 written, going back to
            // 10 and writing 4 leaves the position at 14 and the length at 100.
            largo_ = std::max(largo_, posicion_);
            return static_cast<zip_int64_t>(largo);
        case ZIP_SOURCE_SEEK_WRITE: {
            const auto* a = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, datos, largo, &error_);
            if (a == nullptr) return -1;
            const std::int64_t base = a->whence == SEEK_SET   ? 0
                                      : a->whence == SEEK_CUR ? static_cast<std::int64_t>(posicion_)
                                                              : static_cast<std::int64_t>(largo_);
            const std::int64_t nueva = base + a->offset;
            // An unknown whence got the length as its base above and is refused here. The target
            // must lie within 0 and the length: with 100 written, SEEK_END with -20 gives 80,
            // while SEEK_SET with 101 fails.
            if ((a->whence != SEEK_SET && a->whence != SEEK_CUR && a->whence != SEEK_END) || nueva < 0 ||
                nueva > static_cast<std::int64_t>(largo_)) {
                zip_error_set(&error_, ZIP_ER_INVAL, 0);
                return -1;
            }
            // Moves the file first: if that throws, posicion_ still holds the old position.
            salida_.ir_a(static_cast<std::uint64_t>(nueva));
            posicion_ = static_cast<std::uint64_t>(nueva);
            return 0;
        }
        case ZIP_SOURCE_TELL_WRITE: return static_cast<zip_int64_t>(posicion_);
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&error_, datos, largo);
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(
                ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
                ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS,
                ZIP_SOURCE_BEGIN_WRITE, ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE,
                ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE, ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, -1);
        default:
            zip_error_set(&error_, ZIP_ER_OPNOTSUPP, 0);
            return -1;
    }
}

zip_int64_t DestinoZip::responder(void* estado, void* datos, zip_uint64_t largo, zip_source_cmd_t cmd) {
    auto* d = static_cast<DestinoZip*>(estado);
    try {
        return d->atender(datos, largo, cmd);
    } catch (const plataforma::ErrorDeSistema& e) {
        d->rechazo_ = e;
        zip_error_set(&d->error_, ZIP_ER_WRITE, 0);
        return -1;
    } catch (...) {  // nothing may cross libzip's C frames
        zip_error_set(&d->error_, ZIP_ER_MEMORY, 0);
        return -1;
    }
}

std::string razon_de_libzip(zip_error_t* error) {
    // A system error with code 0 carries no reason, so libzip's own text is used for it.
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0) {
        return describir_errno(zip_error_code_system(error));
    }
    return zip_error_strerror(error);
}

}  // namespace kestravo
