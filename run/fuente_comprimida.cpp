/*
 * Feeds a stream that is already deflated to libzip through a callback source. libzip calls
 * `responder` with one command at a time: it asks for the sizes and CRC, opens, reads until it
 * gets 0 bytes, and closes. The read position lives in the object, so one object serves one
 * reading at a time.
 */
#include "run/fuente_comprimida.h"

#include <algorithm>
#include <cstring>

namespace kestravo {

FuenteComprimida::FuenteComprimida(const Comprimido& comprimido) : comprimido_(comprimido) {
    zip_error_init(&error_);
}

FuenteComprimida::~FuenteComprimida() { zip_error_fini(&error_); }

zip_source_t* FuenteComprimida::para(zip_t* archivo) {
    return zip_source_function(archivo, &FuenteComprimida::responder, this);
}

zip_int64_t FuenteComprimida::responder(void* estado, void* datos, zip_uint64_t largo,
                                        zip_source_cmd_t cmd) {
    auto* f = static_cast<FuenteComprimida*>(estado);
    const Comprimido& c = f->comprimido_;
    switch (cmd) {
        case ZIP_SOURCE_OPEN:
            // Each opening starts again from the first piece, so the stream can be read more than
            // once.
            f->pieza_ = 0;
            f->en_pieza_ = 0;
            return 0;
        case ZIP_SOURCE_READ: {
            auto* destino = static_cast<char*>(datos);
            std::size_t n = 0;
            // A read may span pieces. With pieces of 5 and 3 bytes, a read of 6 takes 5 and 1, the
            // next gives 2, and the one after gives 0, the end. An empty piece takes nothing and
            // is stepped over.
            while (n < largo && f->pieza_ < c.piezas.size()) {
                const Comprimido::Pieza& p = c.piezas[f->pieza_];
                const std::size_t toma = std::min<std::size_t>(largo - n, p.tamano - f->en_pieza_);
                std::memcpy(destino + n, p.datos + f->en_pieza_, toma);
                n += toma;
                f->en_pieza_ += toma;
                if (f->en_pieza_ == p.tamano) {
                    ++f->pieza_;
                    f->en_pieza_ = 0;
                }
            }
            return static_cast<zip_int64_t>(n);
        }
        case ZIP_SOURCE_CLOSE: return 0;
        case ZIP_SOURCE_STAT: {
            auto* st = static_cast<zip_stat_t*>(datos);
            zip_stat_init(st);
            // The deflate method together with both sizes and the CRC is what lets libzip store
            // the bytes without compressing them again.
            st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                        ZIP_STAT_ENCRYPTION_METHOD;
            st->size = c.tamano_original;
            st->comp_size = c.tamano;
            st->comp_method = ZIP_CM_DEFLATE;
            st->crc = c.crc;
            st->encryption_method = ZIP_EM_NONE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR: return zip_error_to_data(&f->error_, datos, largo);
        // Nothing to free: the object belongs to the caller, not to libzip.
        case ZIP_SOURCE_FREE: return 0;
        case ZIP_SOURCE_SUPPORTS:
            return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ,
                                                  ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT,
                                                  ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
        default: return -1;
    }
}

}  // namespace kestravo
