#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace kestravo {

// The inputs of one conversion job, as the user typed them.
struct DatosProceso {
    std::string archivo_excel;  // used exactly as typed
    std::string opcion;         // a register-kind label
    std::string ruc;            // trimmed by procesar
    std::string periodo;        // AAAAMM; trimmed by procesar
    std::string razon_social;   // used exactly as typed
};

// The outcome of one conversion job.
struct ResultadoProceso {
    bool exito = false;  // true only when the TXT file and the ZIP archive were both written
    std::string ruta_completa;  // the TXT file, when exito
    std::string ruta_zip;       // the ZIP archive, when exito
    // The review's workbook beside them; empty when it could not be written.
    std::string ruta_revision;
    std::size_t observaciones = 0;  // what the review found, written or not
    std::size_t rechazos = 0;       // of which likely rejections
};

// A failed input check: nothing was shown or written; the caller reports it.
class FalloValidacion : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace kestravo
