#include <isa-l/igzip_lib.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "run/compresor_en_piezas.h"
#include "run/escritura.h"

namespace kestravo {

namespace {

// zlib's and libdeflate's default level.
constexpr int kNivelDeflate = 6;

// Each piece but the last ends with an empty stored block that is not the last, so the next
// piece starts on a byte of its own: three zero header bits, zero padding to the byte (at
// most one byte past the piece's own last one), then its length and the length's complement.
constexpr unsigned char kLargoBloqueVacio[] = {0x00, 0x00, 0xFF, 0xFF};
constexpr std::size_t kCabeceraBloqueVacio = 1;

// Where the stream's last block starts and where the stream ends, in bits, found by
// letting zlib walk it block by block: libdeflate says neither.
struct Limites {
    std::uint64_t inicio_ultimo_bloque = 0;
    std::uint64_t fin = 0;
};

constexpr std::size_t kDescarte = 32 * 1024;

Limites limites_de_bloques(const unsigned char* datos, std::size_t tamano, std::size_t original) {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
    std::unique_ptr<z_stream, decltype(&inflateEnd)> liberar(&z, &inflateEnd);
    // What the walk inflates is thrown away: a window's worth of room, never cleared, is
    // taken from memory the thread has used before rather than from fresh pages.
    const std::size_t largo_descarte = std::min<std::size_t>(original + 1, kDescarte);
    const auto descarte = std::make_unique_for_overwrite<unsigned char[]>(largo_descarte);
    z.next_in = const_cast<unsigned char*>(datos);
    z.avail_in = static_cast<uInt>(tamano);
    Limites limites;
    for (;;) {
        z.next_out = descarte.get();
        z.avail_out = static_cast<uInt>(largo_descarte);
        const int r = inflate(&z, Z_BLOCK);
        if (r != Z_OK && r != Z_BUF_ERROR) break;
        if ((z.data_type & 128) != 0) {  // between two blocks: fewer than 8 bits are unread
            const std::uint64_t bit = 8 * std::uint64_t{z.total_in} - (z.data_type & 7);
            if ((z.data_type & 64) != 0) {
                limites.fin = bit;
                return limites;
            }
            limites.inicio_ultimo_bloque = bit;
        } else if (r == Z_BUF_ERROR && z.avail_out != 0) {
            break;
        }
    }
    throw std::runtime_error("libdeflate: un trozo comprimido no se pudo recorrer");
}

// Makes a piece's stream continue into the next piece's: its last block is no longer the
// last, and an empty stored block brings it to a byte boundary. Returns the new size.
std::size_t encadenar(char* salida, std::size_t tamano, std::size_t original) {
    auto* datos = reinterpret_cast<unsigned char*>(salida);
    const Limites l = limites_de_bloques(datos, tamano, original);
    datos[l.inicio_ultimo_bloque / 8] &= static_cast<unsigned char>(~(1u << (l.inicio_ultimo_bloque % 8)));
    // The bits after the end are zero, and three zero bits are the stored block's header.
    const std::size_t n = static_cast<std::size_t>((l.fin + 3 + 7) / 8);
    if (l.fin % 8 != 0) datos[l.fin / 8] &= static_cast<unsigned char>((1u << (l.fin % 8)) - 1);
    for (std::size_t i = static_cast<std::size_t>((l.fin + 7) / 8); i < n; ++i) datos[i] = 0;
    std::memcpy(datos + n, kLargoBloqueVacio, sizeof kLargoBloqueVacio);
    return n + sizeof kLargoBloqueVacio;
}

}  // namespace

void CompresorEnPiezas::LiberarCompresor::operator()(libdeflate_compressor* c) const {
    libdeflate_free_compressor(c);
}

void CompresorEnPiezas::LiberarFlujo::operator()(isal_zstream* f) const { delete f; }

CompresorEnPiezas::Taller CompresorEnPiezas::taller_libre() {
    if (!talleres_.empty()) {
        Taller t = std::move(talleres_.back());
        talleres_.pop_back();
        return t;
    }
    Taller t;
    if (compresion_ == Compresion::rapida) {
        t.flujo.reset(new isal_zstream);
        t.nivel = std::make_unique_for_overwrite<std::uint8_t[]>(ISAL_DEF_LVL1_DEFAULT);
        return t;
    }
    t.compresor.reset(libdeflate_alloc_compressor(kNivelDeflate));
    if (!t.compresor) throw std::bad_alloc();
    return t;
}

std::size_t CompresorEnPiezas::con_libdeflate(Taller& taller, const std::string& entrada, bool ultima) {
    const std::size_t cota = libdeflate_deflate_compress_bound(taller.compresor.get(), entrada.size()) +
                             kCabeceraBloqueVacio + sizeof kLargoBloqueVacio;
    if (taller.capacidad < cota) {
        // Never cleared: only the written bytes are touched.
        taller.salida = std::make_unique_for_overwrite<char[]>(cota);
        taller.capacidad = cota;
    }
    char* salida = taller.salida.get();
    const std::size_t tamano =
        libdeflate_deflate_compress(taller.compresor.get(), entrada.data(), entrada.size(), salida, cota);
    if (tamano == 0) throw std::runtime_error("libdeflate: el búfer de salida es insuficiente");
    return ultima ? tamano : encadenar(salida, tamano, entrada.size());
}

// A full flush ends each piece but the last with an empty stored block on a byte boundary,
// and the next piece is deflated afresh: it refers to nothing before it.
std::size_t CompresorEnPiezas::con_isal(Taller& taller, const std::string& entrada, bool ultima) {
    if (entrada.size() > UINT32_MAX) throw std::length_error("ISA-L: trozo demasiado largo");
    isal_zstream& z = *taller.flujo;
    isal_deflate_init(&z);
    z.level = 1;
    z.level_buf = taller.nivel.get();
    z.level_buf_size = ISAL_DEF_LVL1_DEFAULT;
    z.end_of_stream = ultima ? 1 : 0;
    z.flush = ultima ? NO_FLUSH : FULL_FLUSH;
    z.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(entrada.data()));
    z.avail_in = static_cast<std::uint32_t>(entrada.size());
    std::size_t escrito = 0;
    for (;;) {
        // Room for the input and a sixteenth more, as bytes that do not compress are stored
        // at a few bytes a block; should a piece need more, what it wrote moves to twice the
        // room.
        const std::size_t cota = std::max(entrada.size() + entrada.size() / 16 + 1024, 2 * escrito);
        if (taller.capacidad < cota) {
            auto mayor = std::make_unique_for_overwrite<char[]>(cota);
            if (escrito > 0) std::memcpy(mayor.get(), taller.salida.get(), escrito);
            taller.salida = std::move(mayor);
            taller.capacidad = cota;
        }
        const std::size_t libre = std::min<std::size_t>(taller.capacidad - escrito, UINT32_MAX);
        z.next_out = reinterpret_cast<std::uint8_t*>(taller.salida.get() + escrito);
        z.avail_out = static_cast<std::uint32_t>(libre);
        if (isal_deflate(&z) != COMP_OK) throw std::runtime_error("ISA-L: no se pudo comprimir un trozo");
        escrito += libre - z.avail_out;
        const bool hecho = z.avail_in == 0 && z.internal_state.state == (ultima ? ZSTATE_END : ZSTATE_NEW_HDR);
        if (hecho) return escrito;
        if (z.avail_out != 0) throw std::runtime_error("ISA-L: un trozo quedó sin terminar");
    }
}

// On any thread: the pieces' memory is the one thing the pieces share.
Comprimido::Pieza CompresorEnPiezas::deflactar(Taller& taller, const std::string& entrada,
                                               bool ultima) {
    const std::size_t tamano = compresion_ == Compresion::rapida ? con_isal(taller, entrada, ultima)
                                                                 : con_libdeflate(taller, entrada, ultima);
    auto* datos = static_cast<char*>(memoria_->allocate(tamano));
    std::memcpy(datos, taller.salida.get(), tamano);
    return Pieza{datos, tamano};
}

CompresorEnPiezas::CompresorEnPiezas(std::size_t tamano_pieza, std::size_t hilos,
                                     Compresion compresion)
    : tamano_pieza_(std::max<std::size_t>(tamano_pieza, 1)),
      compresion_(compresion),
      en_vuelo_(std::max<std::size_t>(hilos, 1)),
      hilos_(static_cast<unsigned>(en_vuelo_)) {
    pendiente_.reserve(tamano_pieza_);
}

// Pieces still being deflated own their bytes; the helper threads finish them as they go.
CompresorEnPiezas::~CompresorEnPiezas() = default;

void CompresorEnPiezas::agregar(std::string_view datos) {
    crc_ = libdeflate_crc32(crc_, datos.data(), datos.size());
    tamano_original_ += datos.size();
    // A full piece is sent only when more bytes follow it, so that the last piece, which
    // ends the stream, is known to be the last.
    while (!datos.empty()) {
        if (pendiente_.size() == tamano_pieza_) lanzar(false);
        const std::size_t toma = std::min(datos.size(), tamano_pieza_ - pendiente_.size());
        pendiente_.append(datos.substr(0, toma));
        datos.remove_prefix(toma);
    }
}

void CompresorEnPiezas::lanzar(bool ultima) {
    std::string entrada = std::move(pendiente_);
    pendiente_ = std::string();
    if (ultima) {
        // Here, while the helper threads finish the pieces before it: only their order
        // waits for them.
        Taller taller = taller_libre();
        Pieza final = deflactar(taller, entrada, true);
        while (!lanzadas_.empty()) recoger_primera();
        hechas_.push_back(std::move(final));
        return;
    }
    while (lanzadas_.size() >= en_vuelo_) recoger_primera();
    if (!libres_.empty()) {
        pendiente_ = std::move(libres_.back());
        libres_.pop_back();
        pendiente_.clear();
    } else {
        pendiente_.reserve(tamano_pieza_);
    }
    Taller taller = taller_libre();
    if (!hilos_.start()) {
        hechas_.push_back(deflactar(taller, entrada, false));  // no thread: here, in order
        talleres_.push_back(std::move(taller));
        return;
    }
    lanzadas_.push_back(hilos_.submit([this, entrada = std::move(entrada), taller = std::move(taller)]() mutable {
        Pieza pieza = deflactar(taller, entrada, false);
        return Hecha{pieza, std::move(entrada), std::move(taller)};
    }));
}

void CompresorEnPiezas::recoger_primera() {
    Hecha hecha = lanzadas_.front().get();
    lanzadas_.pop_front();
    hechas_.push_back(std::move(hecha.pieza));
    libres_.push_back(std::move(hecha.entrada));
    talleres_.push_back(std::move(hecha.taller));
}

Comprimido CompresorEnPiezas::terminar() {
    lanzar(true);
    Comprimido c;
    for (Pieza& p : hechas_) {
        c.tamano += p.tamano;
        c.piezas.push_back(std::move(p));
    }
    hechas_.clear();
    c.memoria = memoria_;
    c.crc = crc_;
    c.tamano_original = tamano_original_;
    return c;
}

Comprimido comprimir(std::string_view contenido, std::size_t tamano_pieza, std::size_t hilos) {
    CompresorEnPiezas compresor(tamano_pieza, hilos);
    compresor.agregar(contenido);
    return compresor.terminar();
}

}  // namespace kestravo
