#pragma once

#include <zip.h>

#include <cstddef>

#include "run/escritura.h"

namespace kestravo {

// Hands bytes deflated ahead to libzip as already compressed, so that an archive stores them
// as they are instead of compressing them again. libzip reads them when the archive is
// closed: this must outlive that.
class FuenteComprimida {
public:
    explicit FuenteComprimida(const Comprimido& comprimido);
    ~FuenteComprimida();
    FuenteComprimida(const FuenteComprimida&) = delete;
    FuenteComprimida& operator=(const FuenteComprimida&) = delete;

    // A source of `archivo` that reads these bytes; null when libzip cannot make one (the
    // reason is the archive's error).
    zip_source_t* para(zip_t* archivo);

private:
    static zip_int64_t responder(void* estado, void* datos, zip_uint64_t largo, zip_source_cmd_t cmd);

    const Comprimido& comprimido_;
    std::size_t pieza_ = 0;  // where the next read starts
    std::size_t en_pieza_ = 0;
    zip_error_t error_{};
};

}  // namespace kestravo
