#pragma once

// What a file is by its first bytes, whatever its name says: a ZIP package, a legacy
// workbook, or neither.

#include <string>

namespace kestravo {

enum class FormatoArchivo {
    paquete,  // ZIP local-file signature: an Office Open XML candidate
    antiguo,  // compound file or early worksheet: a legacy or password-protected workbook
    invalido, // anything else, an empty file included
};

// Recognises the workbook format from the first bytes of the file at `ruta`, whatever its
// name. Nothing at the path is archivo_no_encontrado; a folder or an unreadable file is
// error_lectura.
FormatoArchivo reconocer_formato(const std::string& ruta);

}  // namespace kestravo
