/*
 * Copies texts into large blocks and hands back views of the copies. A block's buffer is never
 * resized, so views stay valid while the vector of blocks grows or is moved. Release goes from the
 * front, and primero_vivo_ marks where the released blocks end.
 */
#include "revision/textos.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <iterator>

namespace kestravo {

namespace {

constexpr std::size_t kBloque = std::size_t{1} << 20;

}  // namespace

std::string_view TextosDeRevision::guardar(std::string_view texto) {
    if (texto.empty()) return {};
    if (bloques_.empty() || bloques_.back().capacidad - bloques_.back().usado < texto.size()) {
        // A text longer than 1 MiB gets a block of exactly its own size; the room left in the
        // block before it stays unused.
        const std::size_t capacidad = std::max(kBloque, texto.size());
        bloques_.push_back({std::make_unique_for_overwrite<char[]>(capacidad), capacidad, 0});
    }
    Bloque& b = bloques_.back();
    char* destino = b.datos.get() + b.usado;
    std::memcpy(destino, texto.data(), texto.size());
    b.usado += texto.size();
    return {destino, texto.size()};
}

void TextosDeRevision::agregar(TextosDeRevision&& otros) {
    bloques_.insert(bloques_.end(), std::make_move_iterator(otros.bloques_.begin()),
                    std::make_move_iterator(otros.bloques_.end()));
    otros.bloques_.clear();
    otros.primero_vivo_ = 0;
}

void TextosDeRevision::liberar_antes_de(std::string_view texto) {
    if (texto.empty()) return;
    const char* p = texto.data();
    for (std::size_t i = primero_vivo_; i < bloques_.size(); ++i) {
        const char* inicio = bloques_[i].datos.get();
        const std::less<const char*> antes;  // a total order across separate blocks
        if (!antes(p, inicio) && antes(p, inicio + bloques_[i].capacidad)) {
            // Released blocks keep their slots, so indices do not shift: with primero_vivo_ at 1
            // and the text in block 3, blocks 1 and 2 are emptied.
            for (std::size_t j = primero_vivo_; j < i; ++j) bloques_[j] = {};
            primero_vivo_ = i;
            return;
        }
    }
}

}  // namespace kestravo
