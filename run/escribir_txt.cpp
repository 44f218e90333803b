#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "run/archivo_temporal.h"
#include "run/escritura.h"

namespace kestravo {

std::time_t escribir_txt(const std::string& ruta, std::string_view contenido) {
    ArchivoTemporal archivo(ruta);
    const char* p = contenido.data();
    std::size_t quedan = contenido.size();
    while (quedan > 0) {
        const ssize_t n = ::write(archivo.fd(), p, quedan);
        if (n < 0) {
            if (errno == EINTR) continue;
            archivo.fallar(errno);
        }
        p += n;
        quedan -= static_cast<std::size_t>(n);
    }
    struct stat estado {};
    if (::fstat(archivo.fd(), &estado) != 0) archivo.fallar(errno);
    archivo.confirmar();  // rename keeps the modification time the archive entry takes
    return estado.st_mtime;
}

}  // namespace kestravo
