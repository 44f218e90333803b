#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

#include "platform/archivo_de_salida.h"
#include "platform/archivo_de_salida_comun.h"
#include "platform/error_de_sistema.h"
#include "platform/mensajes_sistema.h"

namespace kestravo::plataforma {

namespace {

[[noreturn]] void fallar(int codigo) {
    throw ErrorDeSistema(describir_errno(codigo), codigo == ENOENT);
}

std::string nombre_en_carpeta(const std::string& ruta) { return ruta.substr(ruta.rfind('/') + 1); }

// `temporal` from `carpeta`, the folder it was created in, or by name without one.
void quitar(std::intptr_t carpeta, const std::string& temporal) {
    if (carpeta >= 0) {
        ::unlinkat(static_cast<int>(carpeta), nombre_en_carpeta(temporal).c_str(), 0);
    } else {
        ::unlink(temporal.c_str());
    }
}

}  // namespace

ArchivoDeSalida::ArchivoDeSalida(std::string_view destino)
    : destino_(detalle::destino_real(destino)) {
    // The open a direct write would do, without truncating: what it refuses is refused.
    const int directo = ::open(destino_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (directo >= 0) {
        struct stat estado {};
        const bool leido = ::fstat(directo, &estado) == 0;
        ::close(directo);
        if (!leido) fallar(errno);
        existia_ = true;
        atributos_ = estado.st_mode & 07777;
    } else if (errno != ENOENT) {
        fallar(errno);
    }
    // The temporary file's folder is opened first and the file created in it, so that both
    // are the same folder even when it is moved or renamed meanwhile; the file is then
    // removed from it wherever it went. Without it (a folder that cannot be opened), the
    // temporary file is created and removed by name.
    const std::size_t barra = destino_.rfind('/');
    const std::string carpeta =
        barra == std::string::npos ? "." : destino_.substr(0, std::max<std::size_t>(barra, 1));
    carpeta_ = ::open(carpeta.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    // No destructor runs for a throwing constructor: what it holds is let go here.
    const auto soltar_y_fallar = [this](int codigo) {
        if (manejador_ >= 0) ::close(static_cast<int>(manejador_));
        if (!temporal_.empty()) quitar(carpeta_, temporal_);
        if (carpeta_ >= 0) ::close(static_cast<int>(carpeta_));
        fallar(codigo);
    };
    // Created with 0666 so that the system applies the umask, as to any new file.
    for (int intento = 0; manejador_ < 0; ++intento) {
        temporal_ = detalle::nombre_temporal(destino_);
        constexpr int kModo = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
        manejador_ = carpeta_ >= 0
                         ? ::openat(static_cast<int>(carpeta_), nombre_en_carpeta(temporal_).c_str(), kModo, 0666)
                         : ::open(temporal_.c_str(), kModo, 0666);
        if (manejador_ < 0) {
            const int codigo = errno;
            temporal_.clear();
            if (codigo != EEXIST || intento + 1 == detalle::kIntentos) soltar_y_fallar(codigo);
        }
    }
    if (existia_ && ::fchmod(static_cast<int>(manejador_), static_cast<mode_t>(atributos_)) != 0) {
        soltar_y_fallar(errno);
    }
}

ArchivoDeSalida::~ArchivoDeSalida() {
    if (manejador_ >= 0) ::close(static_cast<int>(manejador_));
    if (!temporal_.empty()) quitar(carpeta_, temporal_);
    if (carpeta_ >= 0) ::close(static_cast<int>(carpeta_));
}

void ArchivoDeSalida::escribir(std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t quedan = bytes.size();
    while (quedan > 0) {
        const ssize_t n = ::write(static_cast<int>(manejador_), p, quedan);
        if (n < 0) {
            if (errno == EINTR) continue;
            fallar(errno);
        }
        p += n;
        quedan -= static_cast<std::size_t>(n);
    }
}

void ArchivoDeSalida::ir_a(std::uint64_t posicion) {
    if (::lseek(static_cast<int>(manejador_), static_cast<off_t>(posicion), SEEK_SET) < 0) fallar(errno);
}

std::time_t ArchivoDeSalida::hora_de_modificacion() const {
    struct stat estado {};
    if (::fstat(static_cast<int>(manejador_), &estado) != 0) fallar(errno);
    return estado.st_mtime;
}

void ArchivoDeSalida::cerrar() {
    if (manejador_ < 0) return;
    if (::close(static_cast<int>(std::exchange(manejador_, -1))) != 0) fallar(errno);
}

void ArchivoDeSalida::confirmar() {
    cerrar();
    if (std::rename(temporal_.c_str(), destino_.c_str()) != 0) fallar(errno);
    temporal_.clear();
}

}  // namespace kestravo::plataforma
