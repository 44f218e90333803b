#include <zip.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/archivo_de_salida.h"
#include "platform/mensajes_sistema.h"
#include "run/escritura.h"
#include "run/fallo_de_escritura.h"
#include "sheet/fallo.h"

namespace kestravo {

namespace {

// Hands the compressed bytes to libzip as already compressed, so the archive is written
// without compressing again.
struct Fuente {
    const Comprimido& comprimido;
    std::size_t pieza = 0;  // where the next read starts
    std::size_t en_pieza = 0;
    zip_error_t error{};
};

zip_int64_t fuente_comprimida(void* estado, void* datos, zip_uint64_t largo, zip_source_cmd_t cmd) {
    auto* f = static_cast<Fuente*>(estado);
    const Comprimido& c = f->comprimido;
    switch (cmd) {
        case ZIP_SOURCE_OPEN:
            f->pieza = 0;
            f->en_pieza = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            auto* destino = static_cast<char*>(datos);
            std::size_t n = 0;
            while (n < largo && f->pieza < c.piezas.size()) {
                const Comprimido::Pieza& p = c.piezas[f->pieza];
                const std::size_t toma = std::min<std::size_t>(largo - n, p.tamano - f->en_pieza);
                std::memcpy(destino + n, p.datos + f->en_pieza, toma);
                n += toma;
                f->en_pieza += toma;
                if (f->en_pieza == p.tamano) {
                    ++f->pieza;
                    f->en_pieza = 0;
                }
            }
            return static_cast<zip_int64_t>(n);
        }
        case ZIP_SOURCE_CLOSE: return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(datos);
            zip_stat_init(st);
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                        ZIP_STAT_ENCRYPTION_METHOD;
            st->size = c.tamano_original;
            st->comp_size = c.tamano;
            st->comp_method = ZIP_CM_DEFLATE;
            st->crc = c.crc;
            st->encryption_method = ZIP_EM_NONE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&f->error, datos, largo);
        case ZIP_SOURCE_FREE: return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default: return -1;
    }
}

std::string razon(zip_error_t* error) {
    if (zip_error_system_type(error) == ZIP_ET_SYS && zip_error_code_system(error) != 0) {
        return describir_errno(zip_error_code_system(error));
    }
    return zip_error_strerror(error);
}

}  // namespace

// The archive is built in memory and written like the TXT, so that it keeps the same
// promises: a destination that a direct write would refuse is refused, and one that exists
// keeps its mode.
void escribir_zip(const std::string& ruta, std::string_view nombre_entrada,
                  const Comprimido& comprimido, std::time_t hora) {
    const auto fallar = [&](zip_error_t* e) { return fallo_de_escritura(ruta, razon(e)); };
    Fuente fuente_datos{comprimido};
    zip_error_init(&fuente_datos.error);

    zip_error_t error;
    zip_error_init(&error);
    const auto fallar_y_liberar = [&] {
        const Fallo f = fallar(&error);
        zip_error_fini(&error);
        return f;
    };
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> memoria(
        zip_source_buffer_create(nullptr, 0, 0, &error), &zip_source_free);
    if (!memoria) throw fallar_y_liberar();
    zip_source_keep(memoria.get());  // the archive's close must leave the bytes to read
    zip_t* archivo = zip_open_from_source(memoria.get(), ZIP_TRUNCATE, &error);
    if (archivo == nullptr) {
        zip_source_free(memoria.get());  // the reference kept for the archive
        throw fallar_y_liberar();
    }
    const auto descartar_y_fallar = [&](zip_error_t* e) {
        const Fallo f = fallar(e);
        zip_discard(archivo);
        return f;
    };
    zip_source_t* fuente = zip_source_function(archivo, fuente_comprimida, &fuente_datos);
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

    try {
        plataforma::ArchivoDeSalida salida(ruta);
        if (zip_source_open(memoria.get()) != 0) throw fallar(zip_source_error(memoria.get()));
        // Never cleared: a megabyte of fresh memory is a few hundred page faults.
        constexpr std::size_t kTrozo = 1 << 20;
        const auto trozo = std::make_unique_for_overwrite<char[]>(kTrozo);
        for (;;) {
            const zip_int64_t n = zip_source_read(memoria.get(), trozo.get(), kTrozo);
            if (n < 0) throw fallar(zip_source_error(memoria.get()));
            if (n == 0) break;
            salida.escribir(std::string_view(trozo.get(), static_cast<std::size_t>(n)));
        }
        zip_source_close(memoria.get());
        salida.confirmar();
    } catch (const plataforma::ErrorDeSistema& e) {
        throw fallo_de_escritura(ruta, e);
    }
}

}  // namespace kestravo
