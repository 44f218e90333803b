/*
 * Tells a ZIP package from a legacy workbook by comparing the first eight bytes of the file with
 * fixed signatures. Path problems are sorted out first, so that a missing file and a folder get
 * their own messages; then the file is opened, read once and closed by its owner on each way out.
 * A file that can be read but matches nothing is a result, not an exception.
 */
#include "sheet/zip/formato_archivo.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "platform/archivos.h"
#include "platform/mensajes_sistema.h"
#include "platform/rutas.h"
#include "sheet/base/fallo.h"

namespace kestravo {

namespace {

using Firma = std::array<unsigned char, 8>;

constexpr unsigned char kZip[] = {0x50, 0x4B, 0x03, 0x04};
constexpr Firma kCompuesto = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
constexpr Firma kHojasAntiguas[] = {
    {0x09, 0x00, 0x04, 0x00, 0x07, 0x00, 0x10, 0x00},
    {0x09, 0x02, 0x06, 0x00, 0x00, 0x00, 0x10, 0x00},
    {0x09, 0x04, 0x06, 0x00, 0x00, 0x00, 0x10, 0x00},
};

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

FormatoArchivo reconocer_formato(const std::string& ruta) {
    std::error_code ec;
    const auto estado = std::filesystem::status(plataforma::ruta_del_sistema(ruta), ec);
    if (!std::filesystem::exists(estado)) {
        throw Fallo(TipoFallo::archivo_no_encontrado, "No se encontró el archivo '" + ruta + "'.");
    }
    if (std::filesystem::is_directory(estado)) {
        throw Fallo(TipoFallo::error_lectura,
                    "'" + ruta + "' es una carpeta, no un libro de Excel.");
    }
    // Cleared so that a stale value is not reported, and copied right after the failure, before
    // building the message can change it.
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> archivo(plataforma::abrir_para_leer(ruta));
    if (!archivo) {
        const int codigo = errno;
        // The file can vanish between the check above and the opening.
        if (codigo == ENOENT) {
            throw Fallo(TipoFallo::archivo_no_encontrado,
                        "No se encontró el archivo '" + ruta + "'.");
        }
        throw Fallo(TipoFallo::error_lectura,
                    "No se pudo abrir '" + ruta + "': " + describir_errno(codigo) + ".");
    }
    Firma inicio{};
    const std::size_t leidos = std::fread(inicio.data(), 1, inicio.size(), archivo.get());
    if (std::ferror(archivo.get())) {
        throw Fallo(TipoFallo::error_lectura,
                    "No se pudo leer '" + ruta + "': " + describir_errno(errno) + ".");
    }
    if (leidos >= 4 && std::memcmp(inicio.data(), kZip, 4) == 0) return FormatoArchivo::paquete;
    // Bytes not read stay zero in `inicio`, so without this test a seven-byte file 09 00 04 00 07
    // 00 10 would equal the first of the old signatures.
    if (leidos == 8) {
        if (inicio == kCompuesto) return FormatoArchivo::antiguo;
        for (const Firma& f : kHojasAntiguas) {
            if (inicio == f) return FormatoArchivo::antiguo;
        }
    }
    return FormatoArchivo::invalido;
}

}  // namespace kestravo
