#pragma once

#include <zip.h>

#include <cstdint>
#include <optional>
#include <string>

#include "platform/archivo_de_salida.h"
#include "platform/error_de_sistema.h"
#include "sheet/base/fallo.h"

namespace kestravo {

// An output file that libzip builds an archive straight into, as it goes: built in memory
// first, an archive took a fresh page per 4 KiB and was copied twice. To libzip the file
// is an archive with nothing in it yet, which ZIP_TRUNCATE replaces.
class DestinoZip {
public:
    explicit DestinoZip(plataforma::ArchivoDeSalida& archivo);
    ~DestinoZip();
    DestinoZip(const DestinoZip&) = delete;
    DestinoZip& operator=(const DestinoZip&) = delete;

    // The new archive, to be closed or discarded while this lives; a failure is the
    // failure to write output `ruta`.
    zip_t* abrir(const std::string& ruta);
    // The failure to write output `ruta` that the archive's `error` stands for: what the
    // file refused, with the system's reason, when it refused something (libzip only
    // learns that the write failed).
    Fallo fallo(const std::string& ruta, zip_error_t* error) const;

private:
    static zip_int64_t responder(void* estado, void* datos, zip_uint64_t largo, zip_source_cmd_t cmd);
    zip_int64_t atender(void* datos, zip_uint64_t largo, zip_source_cmd_t cmd);

    plataforma::ArchivoDeSalida& salida_;
    std::uint64_t posicion_ = 0;
    std::uint64_t largo_ = 0;
    zip_error_t error_{};
    std::optional<plataforma::ErrorDeSistema> rechazo_;
};

// libzip's reason for `error`, the system's when there is one.
std::string razon_de_libzip(zip_error_t* error);

}  // namespace kestravo
