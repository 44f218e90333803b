/*
 * Keeps a destination intact by writing to a uniquely named neighbour that rename puts in its
 * place. The caller writes through fd() and then calls confirmar. Two members record what the
 * destructor still has to do: fd_ at -1 means nothing to close, an empty temporal_ nothing to
 * remove.
 */
#include "run/archivo_temporal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <utility>
#include <vector>

#include "sheet/fallo.h"
#include "sheet/mensajes_sistema.h"

namespace kestravo {

ArchivoTemporal::ArchivoTemporal(std::string destino) : destino_(std::move(destino)) {
    // mkostemp replaces the six X in place, so it needs a writable, NUL-ended buffer: "a.txt" goes
    // in as "a.txt.XXXXXX".
    std::vector<char> plantilla(destino_.begin(), destino_.end());
    const std::string sufijo = ".XXXXXX";
    plantilla.insert(plantilla.end(), sufijo.begin(), sufijo.end());
    plantilla.push_back('\0');
    fd_ = ::mkostemp(plantilla.data(), O_CLOEXEC);
    if (fd_ < 0) fallar(errno);
    temporal_.assign(plantilla.data());
    // mkostemp creates the file for its owner only; a register is an ordinary file.
    if (::fchmod(fd_, 0644) != 0) fallar(errno);
}

ArchivoTemporal::~ArchivoTemporal() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporal_.empty()) ::unlink(temporal_.c_str());
}

void ArchivoTemporal::fallar(int codigo) const {
    const std::string descripcion =
        "No se pudo escribir el archivo '" + destino_ + "': " + describir_errno(codigo) + ".";
    throw Fallo(codigo == ENOENT ? TipoFallo::archivo_no_encontrado : TipoFallo::error_lectura,
                descripcion);
}

void ArchivoTemporal::cerrar() {
    if (fd_ < 0) return;
    // fd_ is -1 before the result is known, so the destructor does not close the same number again
    // after a failure.
    if (::close(std::exchange(fd_, -1)) != 0) fallar(errno);
}

void ArchivoTemporal::confirmar() {
    cerrar();
    if (std::rename(temporal_.c_str(), destino_.c_str()) != 0) fallar(errno);
    temporal_.clear();
}

}  // namespace kestravo
