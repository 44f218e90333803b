/*
 * Turns a Windows error code into UTF-8 text in two stages. Listed codes return a fixed Spanish
 * reason, several sharing one; the others get the system's message, converted from UTF-16 and
 * trimmed, or the bare number when there is none.
 */
#include "platform/mensajes_sistema_windows.h"

#include <windows.h>

namespace kestravo::plataforma {

std::string describir_error_windows(unsigned long codigo) {
    switch (codigo) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME: return "no existe el archivo o la carpeta";
        case ERROR_ACCESS_DENIED: return "permiso denegado";
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_UNABLE_TO_REMOVE_REPLACED:
        case ERROR_USER_MAPPED_FILE: return "el archivo está abierto en otro programa";
        case ERROR_WRITE_PROTECT: return "el disco está protegido contra escritura";
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL: return "no queda espacio en el disco";
        case ERROR_FILENAME_EXCED_RANGE: return "la ruta es demasiado larga";
        case ERROR_INVALID_NAME: return "el nombre del archivo o de la carpeta no es válido";
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY: return "no hay memoria suficiente";
        default: break;
    }
    wchar_t* texto = nullptr;
    // With ALLOCATE_BUFFER the system stores a buffer's address in `texto`, hence the cast, and
    // LocalFree must release it. IGNORE_INSERTS is needed because no arguments are passed for
    // placeholders such as %1.
    const DWORD largo = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, codigo, 0, reinterpret_cast<wchar_t*>(&texto), 0, nullptr);
    std::string motivo;
    if (largo > 0) {
        // The first call only measures. Passing `largo` instead of -1 keeps the terminating null
        // out of the count, and so out of `motivo`.
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, texto, static_cast<int>(largo), nullptr,
                                              0, nullptr, nullptr);
        motivo.resize(static_cast<std::size_t>(bytes));
        WideCharToMultiByte(CP_UTF8, 0, texto, static_cast<int>(largo), motivo.data(), bytes,
                            nullptr, nullptr);
        LocalFree(texto);
    }
    // System messages usually end in a full stop and a line break, which would spoil a sentence
    // built around the reason.
    while (!motivo.empty() && (motivo.back() == '\n' || motivo.back() == '\r' ||
                               motivo.back() == ' ' || motivo.back() == '.')) {
        motivo.pop_back();
    }
    return motivo.empty() ? "error del sistema " + std::to_string(codigo) : motivo;
}

}  // namespace kestravo::plataforma
