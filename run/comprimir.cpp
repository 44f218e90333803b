#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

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

using Compresor = std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)>;

Compresor nuevo_compresor() {
    Compresor compresor(libdeflate_alloc_compressor(kNivelDeflate), &libdeflate_free_compressor);
    if (!compresor) throw std::bad_alloc();
    return compresor;
}

struct Pieza {
    std::string_view entrada;
    char* salida = nullptr;  // its slot, sized for the worst case
    std::size_t cota = 0;
    std::size_t tamano = 0;  // bytes written in the slot, the closing stored block included
};

// Where the stream's last block starts and where the stream ends, in bits, found by
// letting zlib walk it block by block: libdeflate says neither.
struct Limites {
    std::uint64_t inicio_ultimo_bloque = 0;
    std::uint64_t fin = 0;
};

Limites limites_de_bloques(const unsigned char* datos, std::size_t tamano, std::size_t original) {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw std::bad_alloc();
    std::unique_ptr<z_stream, decltype(&inflateEnd)> liberar(&z, &inflateEnd);
    std::vector<unsigned char> descarte(std::min<std::size_t>(original + 1, 1 << 18));
    z.next_in = const_cast<unsigned char*>(datos);
    z.avail_in = static_cast<uInt>(tamano);
    Limites limites;
    for (;;) {
        z.next_out = descarte.data();
        z.avail_out = static_cast<uInt>(descarte.size());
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

// Makes the piece's stream continue into the next piece's: its last block is no longer the
// last, and an empty stored block brings it to a byte boundary.
void encadenar(Pieza& p) {
    auto* datos = reinterpret_cast<unsigned char*>(p.salida);
    const Limites l = limites_de_bloques(datos, p.tamano, p.entrada.size());
    datos[l.inicio_ultimo_bloque / 8] &= static_cast<unsigned char>(~(1u << (l.inicio_ultimo_bloque % 8)));
    // The bits after the end are zero, and three zero bits are the stored block's header.
    const std::size_t n = static_cast<std::size_t>((l.fin + 3 + 7) / 8);
    if (l.fin % 8 != 0) datos[l.fin / 8] &= static_cast<unsigned char>((1u << (l.fin % 8)) - 1);
    for (std::size_t i = static_cast<std::size_t>((l.fin + 7) / 8); i < n; ++i) datos[i] = 0;
    std::memcpy(datos + n, kLargoBloqueVacio, sizeof kLargoBloqueVacio);
    p.tamano = n + sizeof kLargoBloqueVacio;
}

}  // namespace

Comprimido comprimir(std::string_view contenido, std::size_t tamano_pieza, std::size_t hilos) {
    tamano_pieza = std::max<std::size_t>(tamano_pieza, 1);
    const std::size_t n_piezas = std::max<std::size_t>(1, (contenido.size() + tamano_pieza - 1) / tamano_pieza);
    std::vector<Pieza> piezas(n_piezas);
    std::size_t cota_total = 0;
    {
        const Compresor compresor = nuevo_compresor();
        for (std::size_t i = 0; i < n_piezas; ++i) {
            piezas[i].entrada = contenido.substr(i * tamano_pieza, tamano_pieza);
            piezas[i].cota = libdeflate_deflate_compress_bound(compresor.get(), piezas[i].entrada.size()) +
                             kCabeceraBloqueVacio + sizeof kLargoBloqueVacio;
            cota_total += piezas[i].cota;
        }
    }
    Comprimido c;
    // Never cleared: only the written bytes are touched.
    c.datos = std::make_unique_for_overwrite<char[]>(cota_total);
    char* hueco = c.datos.get();
    for (Pieza& p : piezas) {
        p.salida = hueco;
        hueco += p.cota;
    }

    std::atomic<std::size_t> siguiente{0};
    std::mutex mutex;
    std::exception_ptr fallo;
    const auto trabajar = [&] {
        try {
            const Compresor compresor = nuevo_compresor();
            for (std::size_t i = siguiente++; i < n_piezas; i = siguiente++) {
                Pieza& p = piezas[i];
                p.tamano = libdeflate_deflate_compress(compresor.get(), p.entrada.data(), p.entrada.size(),
                                                       p.salida, p.cota);
                if (p.tamano == 0) throw std::runtime_error("libdeflate: el búfer de salida es insuficiente");
                if (i + 1 < n_piezas) encadenar(p);
            }
        } catch (...) {
            const std::lock_guard lock(mutex);
            if (!fallo) fallo = std::current_exception();
            siguiente = n_piezas;
        }
    };
    std::vector<std::jthread> ayudantes;
    hilos = std::min(n_piezas, std::max<std::size_t>(hilos, 1));
    for (std::size_t i = 1; i < hilos; ++i) {
        try {
            ayudantes.emplace_back(trabajar);
        } catch (const std::system_error&) {
            break;  // fewer helpers: this thread does the rest
        }
    }
    trabajar();
    ayudantes.clear();
    if (fallo) std::rethrow_exception(fallo);

    // The pieces close ranks behind the first.
    for (const Pieza& p : piezas) {
        if (c.datos.get() + c.tamano != p.salida) std::memmove(c.datos.get() + c.tamano, p.salida, p.tamano);
        c.tamano += p.tamano;
    }
    c.crc = libdeflate_crc32(0, contenido.data(), contenido.size());
    c.tamano_original = contenido.size();
    return c;
}

}  // namespace kestravo
