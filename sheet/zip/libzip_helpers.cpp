/*
 * Turns a libzip error into the words shown to the user, with a fixed text for the known codes and
 * the system's or libzip's own description for the rest.
 */
#include "sheet/zip/libzip_helpers.h"

#include "platform/mensajes_sistema.h"

namespace kestravo {

std::string zip_reason(zip_error_t* error) {
    switch (zip_error_code_zip(error)) {
        case ZIP_ER_NOZIP: return "no es un archivo ZIP válido";
        case ZIP_ER_INCONS: return "el archivo ZIP es inconsistente o está dañado";
        case ZIP_ER_CRC: return "los datos comprimidos no superan la comprobación CRC";
        case ZIP_ER_NOPASSWD:
        case ZIP_ER_WRONGPASSWD: return "el contenido está cifrado con contraseña";
        case ZIP_ER_ENCRNOTSUPP: return "el contenido está cifrado";
        case ZIP_ER_COMPNOTSUPP: return "usa un método de compresión no admitido";
        case ZIP_ER_MEMORY: return "no hay memoria suficiente";
        case ZIP_ER_EOF: return "el archivo está truncado";
        case ZIP_ER_ZLIB:
        case ZIP_ER_COMPRESSED_DATA: return "los datos comprimidos están dañados";
        default: break;
    }
    // The system code is an errno only when the type is ZIP_ET_SYS; for other types it has another
    // meaning or none.
    if (zip_error_code_system(error) != 0 && zip_error_system_type(error) == ZIP_ET_SYS) {
        return describir_errno(zip_error_code_system(error));
    }
    // The text belongs to `error`, and the returned string is a copy of it.
    return zip_error_strerror(error);
}

}  // namespace kestravo
