// libFuzzer target: any bytes given as a workbook must load, or fail with a Fallo; never
// crash, hang, leak or exhaust memory. Whatever loads goes through the pre-upload review
// of every register, which must take any sheet.
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "revision/perfiles.h"
#include "revision/revision.h"
#include "sheet/fallo.h"
#include "sheet/leer_hoja.h"

namespace {

// The bytes as a file without touching the disk: a memory file reached by its /proc path.
class ArchivoEnMemoria {
public:
    ArchivoEnMemoria(const std::uint8_t* datos, std::size_t tamano)
        : fd_(::memfd_create("libro", MFD_CLOEXEC)) {
        std::size_t escritos = 0;
        while (fd_ >= 0 && escritos < tamano) {
            const ssize_t n = ::write(fd_, datos + escritos, tamano - escritos);
            if (n <= 0) break;
            escritos += static_cast<std::size_t>(n);
        }
    }
    ~ArchivoEnMemoria() {
        if (fd_ >= 0) ::close(fd_);
    }
    std::string ruta() const { return "/proc/self/fd/" + std::to_string(fd_); }

private:
    int fd_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t tamano) {
    const ArchivoEnMemoria archivo(datos, tamano);
    try {
        const kestravo::Hoja hoja = kestravo::leer_hoja(archivo.ruta(), {"NUMERO DOC."});
        const std::size_t filas = kestravo::contar_filas(archivo.ruta());
        if (filas != hoja.num_filas()) __builtin_trap();  // the two readings must agree
        for (const auto* perfil : {&kestravo::revision_compras(), &kestravo::revision_ventas(),
                                   &kestravo::revision_no_domiciliado()}) {
            const kestravo::Revision r = kestravo::revisar(hoja, *perfil, "20123456786", "202603");
            // Every row is counted once in the grand total, but the rows without a document,
            // each observed once instead.
            std::size_t vacias = 0;
            for (const kestravo::Observacion& o : r.observaciones) vacias += o.regla == "fila-vacia";
            if (r.resumen.empty() || r.resumen.back().documentos + vacias != hoja.num_filas()) {
                __builtin_trap();
            }
        }
    } catch (const kestravo::Fallo&) {
    }
    return 0;
}
