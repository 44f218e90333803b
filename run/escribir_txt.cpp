#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "run/escritura.h"
#include "sheet/fallo.h"
#include "sheet/mensajes_sistema.h"

namespace kestravo {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_;
};

[[noreturn]] void fallar(const std::string& ruta, int codigo) {
    const std::string descripcion =
        "No se pudo escribir el archivo '" + ruta + "': " + describir_errno(codigo) + ".";
    throw Fallo(codigo == ENOENT ? TipoFallo::archivo_no_encontrado : TipoFallo::error_lectura,
                descripcion);
}

}  // namespace

std::time_t escribir_txt(const std::string& ruta, std::string_view contenido) {
    Descriptor fd(::open(ruta.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) fallar(ruta, errno);
    const char* p = contenido.data();
    std::size_t quedan = contenido.size();
    while (quedan > 0) {
        const ssize_t n = ::write(fd.get(), p, quedan);
        if (n < 0) {
            if (errno == EINTR) continue;
            fallar(ruta, errno);
        }
        p += n;
        quedan -= static_cast<std::size_t>(n);
    }
    struct stat estado {};
    if (::fstat(fd.get(), &estado) != 0) fallar(ruta, errno);
    // A failed close can be the first report of a failed write (full disk, network share).
    if (::close(fd.release()) != 0) fallar(ruta, errno);
    return estado.st_mtime;
}

}  // namespace kestravo
