#include "conciliacion/archivo_zip.h"

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>

#include "conciliacion/fallo_propuesta.h"
#include "conciliacion/limites.h"
#include "platform/archivos.h"
#include "sheet/zip/inflater.h"
#include "sheet/zip/libzip_helpers.h"
#include "sheet/zip/read_ahead.h"

namespace kestravo {

namespace {

constexpr char kMarcaDeDivision[] = {'P', 'K', 0x07, 0x08};

struct ErrorZip {
    zip_error_t error;
    ErrorZip() { zip_error_init(&error); }
    explicit ErrorZip(int codigo) { zip_error_init_with_code(&error, codigo); }
    ~ErrorZip() { zip_error_fini(&error); }
    ErrorZip(const ErrorZip&) = delete;
    ErrorZip& operator=(const ErrorZip&) = delete;
};

[[noreturn]] void rechazar(const std::string& que, zip_error_t* error) {
    throw FalloPropuesta(TipoFalloPropuesta::ilegible, que + ": " + zip_reason(error) + ".");
}

// The archive in the file from byte `desde` on, or its library's refusal in `error`.
zip* abrir_desde(const std::string& ruta, zip_uint64_t desde, zip_error_t* error) {
    errno = 0;
    std::FILE* archivo = plataforma::abrir_para_leer(ruta);
    if (archivo == nullptr) {
        zip_error_set(error, ZIP_ER_OPEN, errno);
        return nullptr;
    }
    // The source owns the file once it is made.
    zip_source_t* fuente = zip_source_filep_create(archivo, desde, -1, error);
    if (fuente == nullptr) {
        std::fclose(archivo);
        return nullptr;
    }
    zip* z = zip_open_from_source(fuente, ZIP_RDONLY, error);
    if (z == nullptr) zip_source_free(fuente);
    return z;
}

bool empieza_con_marca(const std::string& ruta) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> archivo(plataforma::abrir_para_leer(ruta), &std::fclose);
    char inicio[sizeof kMarcaDeDivision] = {};
    return archivo && std::fread(inicio, 1, sizeof inicio, archivo.get()) == sizeof inicio &&
           std::memcmp(inicio, kMarcaDeDivision, sizeof inicio) == 0;
}

}  // namespace

ArchivoZip::ArchivoZip(const std::string& ruta) {
    ErrorZip error;
    archivo_ = abrir_desde(ruta, 0, &error.error);
    // Offsets that do not count the marker put every entry 4 bytes early: seen from past
    // the marker, the archive is an ordinary one.
    if (archivo_ == nullptr && empieza_con_marca(ruta)) {
        ErrorZip sin_marca;
        archivo_ = abrir_desde(ruta, sizeof kMarcaDeDivision, &sin_marca.error);
    }
    if (archivo_ == nullptr) rechazar("No se pudo abrir '" + ruta + "'", &error.error);
    const zip_int64_t cantidad = zip_get_num_entries(archivo_, 0);
    for (zip_int64_t i = 0; i < cantidad; ++i) {
        const auto indice = static_cast<std::uint64_t>(i);
        const char* nombre = zip_get_name(archivo_, indice, ZIP_FL_ENC_GUESS);
        if (nombre == nullptr) continue;
        const std::string_view n = nombre;
        // Folders, and what macOS adds to the archives it makes.
        if (n.empty() || n.ends_with('/') || n.ends_with('\\') || n.starts_with("__MACOSX/")) continue;
        entradas_.push_back({indice, std::string(n)});
    }
}

ArchivoZip::~ArchivoZip() {
    if (archivo_ != nullptr) zip_discard(archivo_);
}

std::uint64_t ArchivoZip::tamano_declarado(const Entrada& entrada) const {
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(archivo_, entrada.indice, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE)) return 0;
    return stat.size;
}

void ArchivoZip::leer(const Entrada& entrada, std::size_t trozo, const std::string& donde,
                      const std::function<void(const char*, std::size_t)>& receptor) const {
    const std::string no_se_pudo = "No se pudo leer " + donde;
    zip_stat_t stat;
    zip_stat_init(&stat);
    const bool conocido = zip_stat_index(archivo_, entrada.indice, 0, &stat) == 0;
    const auto tiene = [&](zip_uint64_t campos) { return conocido && (stat.valid & campos) == campos; };
    const bool declarado = tiene(ZIP_STAT_SIZE);
    if (declarado && stat.size > kMaximoParte) rechazar_parte_grande(donde, true);
    // Plain Deflate is inflated here, as the workbook's parts are, twice as fast as the
    // archive library would; anything else is left to it, with its own checks and refusals.
    const bool inflar_aqui = tiene(ZIP_STAT_COMP_METHOD | ZIP_STAT_ENCRYPTION_METHOD | ZIP_STAT_CRC) &&
                             stat.comp_method == ZIP_CM_DEFLATE && stat.encryption_method == ZIP_EM_NONE;
    std::unique_ptr<zip_file_t, ZipFileCloser> archivo(
        zip_fopen_index(archivo_, entrada.indice, inflar_aqui ? ZIP_FL_COMPRESSED : 0));
    if (!archivo) rechazar(no_se_pudo, zip_get_error(archivo_));
    const auto leer_crudo = [&](char* destino, std::size_t capacidad) {
        const zip_int64_t n = zip_fread(archivo.get(), destino, capacidad);
        if (n < 0) rechazar(no_se_pudo, zip_file_get_error(archivo.get()));
        return static_cast<std::size_t>(n);
    };
    const auto fallar = [&](int codigo) {
        ErrorZip error(codigo);
        rechazar(no_se_pudo, &error.error);
    };
    std::optional<Inflater> inflador;
    if (inflar_aqui) inflador.emplace(leer_crudo);
    std::uint64_t entregados = 0;
    const auto leer = [&](char* destino, std::size_t capacidad) {
        std::size_t n = 0;
        try {
            n = inflador ? inflador->read(destino, capacidad) : leer_crudo(destino, capacidad);
        } catch (const InflateError& e) {
            fallar(e.kind == InflateError::Kind::cut ? ZIP_ER_EOF : ZIP_ER_COMPRESSED_DATA);
        }
        entregados += n;
        // A part that inflates past what it declares is damaged or made to hurt (a small
        // file posing as gigabytes): it is stopped there.
        if (declarado && entregados > stat.size) {
            throw FalloPropuesta(TipoFalloPropuesta::ilegible,
                                 no_se_pudo + ": ocupa más de lo que declara el archivo ZIP.");
        }
        if (entregados > kMaximoParte) rechazar_parte_grande(donde, true);
        if (n == 0 && inflador && inflador->crc() != stat.crc) fallar(ZIP_ER_CRC);
        if (n == 0 && declarado && entregados != stat.size) {
            throw FalloPropuesta(TipoFalloPropuesta::ilegible,
                                 no_se_pudo + ": ocupa menos de lo que declara el archivo ZIP.");
        }
        return n;
    };
    read_ahead(trozo, leer, receptor);
}

}  // namespace kestravo
