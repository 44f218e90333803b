/*
 * Copies texts one after another into blocks taken from an arena. Moving the owner hands over the
 * arena and not its bytes, so pointers already given out stay good. `libre_` and `quedan_`
 * describe the unused tail of the current block and must change together.
 */
#include <algorithm>
#include <cstring>
#include <utility>

#include "conciliacion/propuesta.h"
#include "sheet/store/block_arena.h"

namespace kestravo {

namespace {

constexpr std::size_t kBloque = std::size_t{1} << 20;

}  // namespace

TextosDePropuesta::TextosDePropuesta() = default;
TextosDePropuesta::~TextosDePropuesta() = default;
// The source is left without room, so its next `guardar` takes a new arena instead of writing into
// a block it gave away.
TextosDePropuesta::TextosDePropuesta(TextosDePropuesta&& otros) noexcept
    : arena_(std::move(otros.arena_)),
      libre_(std::exchange(otros.libre_, nullptr)),
      quedan_(std::exchange(otros.quedan_, 0)) {}

TextosDePropuesta& TextosDePropuesta::operator=(TextosDePropuesta&& otros) noexcept {
    arena_ = std::move(otros.arena_);
    libre_ = std::exchange(otros.libre_, nullptr);
    quedan_ = std::exchange(otros.quedan_, 0);
    return *this;
}

const char* TextosDePropuesta::guardar(std::string_view texto) {
    if (texto.empty()) return "";
    if (texto.size() > quedan_) {
        // Taken when the first text comes: a proposal of one header line costs nothing.
        if (!arena_) arena_ = std::make_unique<BlockArena>();
        // A text longer than a block gets one of its exact size. The tail of the block before is
        // given up.
        const std::size_t bytes = std::max(kBloque, texto.size());
        libre_ = static_cast<char*>(arena_->allocate(bytes));
        quedan_ = bytes;
    }
    char* destino = libre_;
    std::memcpy(destino, texto.data(), texto.size());
    libre_ += texto.size();
    quedan_ -= texto.size();
    return destino;
}

}  // namespace kestravo
