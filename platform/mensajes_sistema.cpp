/*
 * Turns an errno value into a reason to show the user: fixed Spanish texts for the listed codes,
 * some sharing one, and the C library's own words for the rest.
 */
#include "platform/mensajes_sistema.h"

#include <cerrno>
#include <cstring>

namespace kestravo {

std::string describir_errno(int codigo) {
    switch (codigo) {
        case ENOENT: return "no existe el archivo o la carpeta";
        case EACCES:
        case EPERM: return "permiso denegado";
        case EISDIR: return "es una carpeta";
        case ENOTDIR: return "una parte de la ruta no es una carpeta";
        case ENOSPC: return "no queda espacio en el disco";
        case EROFS: return "el sistema de archivos es de solo lectura";
        case EBUSY:
        case ETXTBSY: return "el archivo está en uso";
        case ENAMETOOLONG: return "la ruta es demasiado larga";
        case EIO: return "error de entrada/salida";
        case EMFILE:
        case ENFILE: return "hay demasiados archivos abiertos";
        case ENOMEM: return "no hay memoria suficiente";
        // The returned std::string copies the text, which a later strerror call may overwrite.
        default: return std::strerror(codigo);
    }
}

}  // namespace kestravo
