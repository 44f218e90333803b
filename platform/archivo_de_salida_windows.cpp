/*
 * Writes an output through Win32 calls into a temporary file beside the destination, then swaps it
 * into place. The constructor tries the destination as a direct write would and creates the
 * temporary file; writing, seeking and reading its time go through the open handle, so they belong
 * before `cerrar`. `confirmar` closes the file and replaces the destination. Two fields record
 * what is still to be released: `manejador_` is -1 when no handle is held, and `temporal_` is
 * empty when no file remains to be deleted.
 */
#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <utility>

#include "platform/archivo_de_salida.h"
#include "platform/archivo_de_salida_comun.h"
#include "platform/error_de_sistema.h"
#include "platform/mensajes_sistema.h"
#include "platform/mensajes_sistema_windows.h"
#include "platform/rutas.h"

namespace kestravo::plataforma {

namespace {

std::wstring ancha(const std::string& utf8) {
    return ruta_del_sistema(utf8).wstring();
}

HANDLE manejador(std::intptr_t valor) {
    return reinterpret_cast<HANDLE>(valor);
}

[[noreturn]] void fallar(DWORD codigo) {
    throw ErrorDeSistema(describir_error_windows(codigo),
                         codigo == ERROR_FILE_NOT_FOUND || codigo == ERROR_PATH_NOT_FOUND);
}

}  // namespace

ArchivoDeSalida::ArchivoDeSalida(std::string_view destino)
    : destino_(detalle::destino_real(destino)) {
    const std::wstring destino_ancho = ancha(destino_);
    const DWORD atributos = GetFileAttributesW(destino_ancho.c_str());
    // CreateFileW would refuse a folder with ERROR_ACCESS_DENIED, which reads as "permiso
    // denegado"; testing first gives the precise reason.
    if (atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        throw ErrorDeSistema(describir_errno(EISDIR), false);
    }
    // The open a direct write would do, sharing as the C runtime shares: a read-only file,
    // or one another program holds open without letting others write (Excel does), is
    // refused here as it would be there.
    HANDLE directo = CreateFileW(destino_ancho.c_str(), GENERIC_WRITE,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    // The handle was only a test: OPEN_EXISTING left the contents alone, and a handle kept without
    // FILE_SHARE_DELETE would block the replacement in `confirmar`.
    if (directo != INVALID_HANDLE_VALUE) {
        CloseHandle(directo);
        existia_ = true;
        atributos_ = atributos;
    } else if (GetLastError() != ERROR_FILE_NOT_FOUND) {
        fallar(GetLastError());
    }
    // CREATE_NEW fails on a name already taken, so another file is never overwritten. Only that
    // failure earns a new name, up to kIntentos (100) attempts; another error ends the loop at
    // once.
    for (int intento = 0; manejador_ == -1; ++intento) {
        temporal_ = detalle::nombre_temporal(destino_);
        HANDLE h = CreateFileW(ancha(temporal_).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                               CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD codigo = GetLastError();
            temporal_.clear();
            if (codigo != ERROR_FILE_EXISTS || intento + 1 == detalle::kIntentos) fallar(codigo);
            continue;
        }
        // No destructor runs for a throwing constructor; nothing after this line throws, so the
        // handle is sure to reach the destructor.
        manejador_ = reinterpret_cast<std::intptr_t>(h);
    }
}

ArchivoDeSalida::~ArchivoDeSalida() {
    // Closing comes first: the handle does not share deletion, so DeleteFileW would fail while it
    // is open.
    if (manejador_ != -1) CloseHandle(manejador(manejador_));
    if (!temporal_.empty()) DeleteFileW(ancha(temporal_).c_str());
}

void ArchivoDeSalida::escribir(std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile counts in 32 bits, so large outputs go in pieces of at most 1 GiB: 2.5 GiB
        // takes pieces of 1, 1 and 0.5.
        const DWORD pedido = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD escrito = 0;
        if (!WriteFile(manejador(manejador_), bytes.data(), pedido, &escrito, nullptr)) {
            fallar(GetLastError());
        }
        bytes.remove_prefix(escrito);
    }
}

void ArchivoDeSalida::ir_a(std::uint64_t posicion) {
    LARGE_INTEGER desde{};
    desde.QuadPart = static_cast<LONGLONG>(posicion);
    if (!SetFilePointerEx(manejador(manejador_), desde, nullptr, FILE_BEGIN)) fallar(GetLastError());
}

std::time_t ArchivoDeSalida::hora_de_modificacion() const {
    FILETIME hora{};
    if (!GetFileTime(manejador(manejador_), nullptr, nullptr, &hora)) fallar(GetLastError());
    // Joins the two 32-bit halves into one count; 116444736010000000 steps, for instance, come out
    // below as second 1.
    ULARGE_INTEGER decimas{};
    decimas.LowPart = hora.dwLowDateTime;
    decimas.HighPart = hora.dwHighDateTime;
    // 100-nanosecond steps since 1601-01-01, to seconds since 1970-01-01.
    return static_cast<std::time_t>((decimas.QuadPart - 116444736000000000ULL) / 10000000ULL);
}

void ArchivoDeSalida::cerrar() {
    if (manejador_ == -1) return;
    // The field becomes -1 before the result is known, so the destructor does not close the handle
    // again after a failure.
    if (!CloseHandle(manejador(std::exchange(manejador_, -1)))) fallar(GetLastError());
}

void ArchivoDeSalida::confirmar() {
    cerrar();
    const std::wstring destino_ancho = ancha(destino_);
    const std::wstring temporal_ancho = ancha(temporal_);
    // ReplaceFileW keeps the replaced file's attributes, security and creation time, as a
    // write into it would.
    bool hecho = existia_ && ReplaceFileW(destino_ancho.c_str(), temporal_ancho.c_str(), nullptr,
                                          REPLACEFILE_IGNORE_MERGE_ERRORS |
                                              REPLACEFILE_IGNORE_ACL_ERRORS,
                                          nullptr, nullptr);
    // A plain move serves a new destination, or one deleted since the constructor saw it. After
    // any other ReplaceFileW failure its error code is still the last one, and is the one reported
    // below.
    if (!hecho && (!existia_ || GetLastError() == ERROR_FILE_NOT_FOUND)) {
        hecho = MoveFileExW(temporal_ancho.c_str(), destino_ancho.c_str(),
                            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    }
    if (!hecho) fallar(GetLastError());
    // Cleared only after success: on a failure above, the name stays set and the destructor
    // deletes the file.
    temporal_.clear();
    // ReplaceFileW keeps them on Windows itself; not every implementation of it does.
    if (existia_) SetFileAttributesW(destino_ancho.c_str(), atributos_);
}

}  // namespace kestravo::plataforma
