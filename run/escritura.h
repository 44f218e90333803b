#pragma once

#include <cstdint>
#include <memory>
#include <ctime>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/store/block_arena.h"

namespace kestravo {

// Bytes compressed with raw Deflate, with the CRC and size of the original, ready to be
// stored in an archive as they are. The stream stays in the pieces it was deflated in:
// joined, they are the stream.
struct Comprimido {
    struct Pieza {
        const char* datos = nullptr;  // in `memoria`
        std::size_t tamano = 0;
    };
    std::vector<Pieza> piezas;
    std::size_t tamano = 0;  // of the whole stream
    std::uint32_t crc = 0;
    std::uint64_t tamano_original = 0;
    // Holds the pieces' bytes back to back: tens of megabytes for a large register, in
    // pages the system may make large.
    std::shared_ptr<BlockArena> memoria;
};

// Pieces this long are deflated on `hilos` threads and chained into one stream; a shorter
// content is one piece. The last piece is deflated once the content has ended, on one core:
// a short piece keeps that tail short.
inline constexpr std::size_t kPiezaDeflate = 1 << 20;

Comprimido comprimir(std::string_view contenido, std::size_t tamano_pieza, std::size_t hilos);

// Writes a new ZIP archive at `ruta` (replacing any file of that name) with one Deflate
// entry `nombre_entrada` holding the bytes of `comprimido`, whose modification time is
// `hora` (stored in local time).
void escribir_zip(const std::string& ruta, std::string_view nombre_entrada,
                  const Comprimido& comprimido, std::time_t hora);

}  // namespace kestravo
