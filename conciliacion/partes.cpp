/*
 * Opens a path, tells a ZIP from a plain file by its first four bytes, and feeds the content to a
 * LectorDePartes as empezar, then agregar for the pieces, then terminar. A ZIP repeats that cycle
 * for each entry; a plain file goes through it once, with its size checked before reading and
 * counted again while reading. Refusals leave as exceptions, so a part that fails midway never
 * gets its terminar.
 */
#include "conciliacion/partes.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "conciliacion/archivo_zip.h"
#include "conciliacion/limites.h"
#include "platform/archivos.h"
#include "platform/mensajes_sistema.h"
#include "platform/rutas.h"
#include "sheet/zip/read_ahead.h"

namespace kestravo {

namespace {

struct FileCloser {
    // unique_ptr calls its deleter only for a non-null pointer, so a failed open never reaches
    // fclose.
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// A local entry, a split archive's marker, or the end record of an archive without entries.
bool es_zip(const std::array<char, 4>& inicio) {
    return inicio[0] == 'P' && inicio[1] == 'K' &&
           ((inicio[2] == 3 && inicio[3] == 4) || (inicio[2] == 7 && inicio[3] == 8) ||
            (inicio[2] == 5 && inicio[3] == 6));
}

// `codigo` is errno as the caller saw it right after the failure, taken before building the
// message can change it.
[[noreturn]] void rechazar_lectura(const std::string& ruta, int codigo) {
    throw FalloPropuesta(TipoFalloPropuesta::ilegible,
                         "No se pudo leer '" + ruta + "': " + describir_errno(codigo) + ".");
}

// An Excel workbook is a ZIP too: its package's list of types and its parts under xl/
// tell it, whatever its name says.
bool es_libro_de_excel(const ArchivoZip& zip) {
    const auto hay = [&](const auto& cumple) {
        return std::any_of(zip.entradas().begin(), zip.entradas().end(),
                           [&](const ArchivoZip::Entrada& e) { return cumple(e.nombre); });
    };
    // Both signs are required: other Office packages also carry [Content_Types].xml, and an
    // ordinary ZIP may happen to have a folder called xl.
    return hay([](const std::string& n) { return n == "[Content_Types].xml"; }) &&
           hay([](const std::string& n) { return n.starts_with("xl/"); });
}

void leer_zip(const std::string& ruta, std::size_t trozo, LectorDePartes& lector) {
    const ArchivoZip zip(ruta);
    if (zip.entradas().empty()) {
        throw FalloPropuesta(TipoFalloPropuesta::no_es_propuesta,
                             "'" + ruta + "' es un archivo ZIP sin ninguna parte: no es una propuesta de SUNAT.");
    }
    if (es_libro_de_excel(zip)) {
        throw FalloPropuesta(TipoFalloPropuesta::no_es_propuesta,
                             "'" + ruta + "' es un libro de Excel, no la propuesta que SUNAT exporta (ZIP, TXT o CSV).");
    }
    for (const ArchivoZip::Entrada& entrada : zip.entradas()) {
        const std::string donde = "'" + entrada.nombre + "' en '" + ruta + "'";
        // The archive's checks above come before the first empezar, so a workbook or an empty
        // archive leaves no part behind in the reader.
        lector.empezar({ruta, entrada.nombre}, donde, zip.tamano_declarado(entrada));
        zip.leer(entrada, trozo, donde, [&](const char* datos, std::size_t n) { lector.agregar(datos, n); });
        lector.terminar();
    }
}

}  // namespace

// `trozo` must be at least 1: the loop that hands over the first bytes advances by it and would
// not end with 0.
void leer_partes(const std::string& ruta, std::size_t trozo, LectorDePartes& lector) {
    const std::filesystem::path ruta_sistema = plataforma::ruta_del_sistema(ruta);
    std::error_code ec;
    const auto estado = std::filesystem::status(ruta_sistema, ec);
    if (!std::filesystem::exists(estado)) {
        throw FalloPropuesta(TipoFalloPropuesta::archivo_no_encontrado, "No se encontró el archivo '" + ruta + "'.");
    }
    // Asked before opening, because on some systems a directory opens for reading and fails only
    // at the first read, with a less clear message.
    if (std::filesystem::is_directory(estado)) {
        throw FalloPropuesta(TipoFalloPropuesta::ilegible,
                             "'" + ruta + "' es una carpeta, no un archivo de la propuesta de SUNAT.");
    }
    errno = 0;
    std::unique_ptr<std::FILE, FileCloser> archivo(plataforma::abrir_para_leer(ruta));
    if (!archivo) {
        const int codigo = errno;
        // The file existed a moment ago, but it may have been removed between the status query and
        // the open.
        if (codigo == ENOENT) {
            throw FalloPropuesta(TipoFalloPropuesta::archivo_no_encontrado,
                                 "No se encontró el archivo '" + ruta + "'.");
        }
        throw FalloPropuesta(TipoFalloPropuesta::ilegible,
                             "No se pudo abrir '" + ruta + "': " + describir_errno(codigo) + ".");
    }
    std::array<char, 4> inicio{};
    const std::size_t primeros = std::fread(inicio.data(), 1, inicio.size(), archivo.get());
    if (std::ferror(archivo.get())) rechazar_lectura(ruta, errno);
    if (primeros == 4 && es_zip(inicio)) {
        // Closes this handle first, since leer_zip works from the path and not from the open
        // stream.
        archivo.reset();
        return leer_zip(ruta, trozo, lector);
    }

    const std::uintmax_t tamano = std::filesystem::file_size(ruta_sistema, ec);
    const std::string donde = "'" + ruta + "'";
    // On failure file_size returns the largest value, so `ec` is looked at before the size is
    // compared. A file of exactly 2 GiB is accepted.
    if (!ec && tamano > kMaximoParte) rechazar_parte_grande(donde, false);
    lector.empezar({ruta, plataforma::texto_de_ruta(ruta_sistema.filename())}, donde, ec ? 0 : tamano);
    // The first bytes, read to tell the format, in pieces no larger than the others.
    for (std::size_t desde = 0; desde < primeros; desde += trozo) {
        // With a trozo of 3, four first bytes go out as 3 and then 1.
        lector.agregar(inicio.data() + desde, std::min(trozo, primeros - desde));
    }
    // The stream is not rewound: reading goes on after the bytes already handed over, so the count
    // starts with them.
    std::uint64_t leidos = primeros;
    // Read a few pieces ahead on another thread, as a ZIP's parts are inflated: the copy
    // from the system overlaps with the reading of the lines.
    const auto leer = [&](char* destino, std::size_t capacidad) {
        // A short read is either an error, thrown just below on the thread whose errno holds its
        // cause, or the end of the file.
        const std::size_t n = std::fread(destino, 1, capacidad, archivo.get());
        if (std::ferror(archivo.get())) rechazar_lectura(ruta, errno);
        leidos += n;
        // The file may have grown since its size was taken.
        if (leidos > kMaximoParte) rechazar_parte_grande(donde, false);
        return n;
    };
    read_ahead(trozo, leer, [&](const char* datos, std::size_t n) { lector.agregar(datos, n); });
    lector.terminar();
}

}  // namespace kestravo
