/*
 * Stores a sheet's cells compactly: texts are copied into large blocks and found by id, and
 * columns hold a kind and an 8-byte payload per cell. A text goes into the `TextStore` first, and
 * the id it returns becomes the payload of its cell. A column starts uniform, with one value and a
 * count, and turns dense at the first cell that differs; only `fill` turns it back. In a dense
 * column `size_` is raised last, once the room exists and the new cells are written.
 */
#include "sheet/store/cell_storage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

#include "sheet/base/fallo.h"

namespace kestravo {

namespace {
constexpr std::size_t kTamanoBloque = std::size_t{1} << 20;
}

// Returns where the text lies, packed as block index from bit 40, offset in bits 20 to 39 and
// length in the low 20. Three bytes at offset 10 of block 2 give (2 << 40) | (10 << 20) | 3. An
// empty text is 0 and takes no block, and `texto` checks the length before it looks at any block.
std::uint64_t TextStore::copiar(std::string_view texto) {
    static_assert(kTamanoBloque <= (std::size_t{1} << kBitsCampo));
    if (texto.empty()) return 0;
    if (texto.size() > libre_) {
        if (!arena_) arena_ = std::make_unique<BlockArena>();
        // A long text gets a block of its own so the current block's tail is not wasted.
        if (texto.size() > kTamanoBloque / 4) {
            // The shared block, its cursor and `libre_` are left alone here, so later short texts
            // go on filling it. A long text that still fits in the shared block does not come this
            // way.
            char* bloque = static_cast<char*>(arena_->allocate(texto.size()));
            std::memcpy(bloque, texto.data(), texto.size());
            bloques_.push_back(bloque);
            tamanos_propios_.push_back(texto.size());
            return (std::uint64_t{bloques_.size() - 1} << (2 * kBitsCampo)) | kLargoPropio;
        }
        bloques_.push_back(static_cast<char*>(arena_->allocate(kTamanoBloque)));
        // Every block pushes an entry here too, so that one index serves both vectors.
        tamanos_propios_.push_back(0);
        compartido_ = bloques_.size() - 1;
        cursor_ = bloques_.back();
        libre_ = kTamanoBloque;
    }
    // The offset is what has been used so far: with 1,048,566 bytes left of 1,048,576, the text
    // starts at 10.
    const std::size_t desplazamiento = kTamanoBloque - libre_;
    std::memcpy(cursor_, texto.data(), texto.size());
    cursor_ += texto.size();
    libre_ -= texto.size();
    return (std::uint64_t{compartido_} << (2 * kBitsCampo)) |
           (std::uint64_t{desplazamiento} << kBitsCampo) | texto.size();
}

TextStore::Id TextStore::agregar(std::string_view texto) {
    // Checked before copying, so a full store stays as it was. Ids are positions in `vistas_`, and
    // equal texts are not looked for: adding one twice gives two ids.
    if (vistas_.size() >= std::numeric_limits<Id>::max()) {
        throw Fallo(TipoFallo::valor_invalido, "La hoja tiene demasiados textos distintos.");
    }
    vistas_.push_back(copiar(texto));
    return static_cast<Id>(vistas_.size() - 1);
}

CellColumn::Bloque CellColumn::bloque_de(std::size_t celdas) {
    // Left unset: every cell is written before it is read.
    if (arena_ && celdas == kCeldasBloque) {
        return Bloque{{static_cast<Kind*>(arena_->allocate(celdas * sizeof(Kind))), Liberar{false}},
                      {static_cast<std::uint64_t*>(arena_->allocate(celdas * sizeof(std::uint64_t))),
                       Liberar{false}}};
    }
    return Bloque{{std::make_unique_for_overwrite<Kind[]>(celdas).release(), Liberar{}},
                  {std::make_unique_for_overwrite<std::uint64_t[]>(celdas).release(), Liberar{}}};
}

void CellColumn::reservar(std::size_t n) {
    if (n <= capacidad_) return;
    // The first block doubles up to a whole block, copying the few cells it holds; past it
    // whole blocks are added and nothing moves. With an arena, a column past a few thousand
    // cells is a long one: it takes a whole block at once, and the arena's pages.
    if (capacidad_ < kCeldasBloque) {
        std::size_t nueva =
            std::min(kCeldasBloque, std::max({n, 2 * capacidad_, std::size_t{16}}));
        // With an arena, a request for 5,000 cells takes all 65,536 at once; without one it takes
        // 5,000, or twice the current room if that is more.
        if (arena_ && nueva > kCeldasCortas) nueva = kCeldasBloque;
        Bloque b = bloque_de(nueva);
        if (bloques_.empty()) {
            bloques_.push_back(std::move(b));
        } else {
            // `size_` must still be the old count here, as only those cells have been written.
            std::copy_n(bloques_[0].kinds.get(), size_, b.kinds.get());
            std::copy_n(bloques_[0].payloads.get(), size_, b.payloads.get());
            bloques_[0] = std::move(b);
        }
        capacidad_ = nueva;
    }
    for (; capacidad_ < n; capacidad_ += kCeldasBloque) bloques_.push_back(bloque_de(kCeldasBloque));
}

void CellColumn::llenar(std::size_t desde, std::size_t hasta, Kind kind, std::uint64_t payload) {
    // Each turn fills up to the end of one block: cells 65,530 to 65,540 are six in the first
    // block and four in the next. The room must already be reserved.
    while (desde < hasta) {
        Bloque& b = bloques_[desde >> kBitsBloque];
        const std::size_t inicio = desde & kMascara;
        const std::size_t fin = std::min(kCeldasBloque, inicio + (hasta - desde));
        std::fill(b.kinds.get() + inicio, b.kinds.get() + fin, kind);
        std::fill(b.payloads.get() + inicio, b.payloads.get() + fin, payload);
        desde += fin - inicio;
    }
}

void CellColumn::make_dense() {
    if (dense_) return;
    // Room is made for the cells the column already counts, and each then gets the shared value.
    // The flag changes last because it sends readers to the blocks.
    reservar(size_);
    llenar(0, size_, uniform_kind_, uniform_payload_);
    dense_ = true;
}

void CellColumn::set(std::size_t i, Kind kind, std::uint64_t payload) {
    // Writing the shared value again costs nothing. Payloads are compared as bits, so the same
    // text under two ids counts as different and makes the column dense.
    if (!dense_ && kind == uniform_kind_ && payload == uniform_payload_) return;
    make_dense();
    Bloque& b = bloques_[i >> kBitsBloque];
    b.kinds[i & kMascara] = kind;
    b.payloads[i & kMascara] = payload;
}

void CellColumn::push_back(Kind kind, std::uint64_t payload) {
    // The first cell sets the shared value, whatever was there before. Three blanks and then a
    // number stay uniform up to the number, which makes the column write out the three blanks and
    // then itself.
    if (!dense_ && (size_ == 0 || (kind == uniform_kind_ && payload == uniform_payload_))) {
        uniform_kind_ = kind;
        uniform_payload_ = payload;
        ++size_;
        return;
    }
    make_dense();
    reservar(size_ + 1);
    Bloque& b = bloques_[size_ >> kBitsBloque];
    b.kinds[size_ & kMascara] = kind;
    b.payloads[size_ & kMascara] = payload;
    ++size_;
}

void CellColumn::resize(std::size_t n) {
    if (!dense_ && (n <= size_ || uniform_kind_ == Kind::vacio || size_ == 0)) {
        // A column without cells may still remember a value from `fill` or from before it shrank;
        // new cells must be empty, so it is forgotten.
        if (size_ == 0) {
            uniform_kind_ = Kind::vacio;
            uniform_payload_ = 0;
        }
        size_ = n;
        return;
    }
    make_dense();
    if (n > size_) {
        reservar(n);
        // Needed even where the blocks already have room: after a shrink they still hold the old
        // cells past `size_`.
        llenar(size_, n, Kind::vacio, 0);
    }
    size_ = n;
}

void CellColumn::fill(Kind kind, std::uint64_t payload) {
    dense_ = false;
    // The swap frees the blocks along with the vector's own memory, though arena blocks stay taken
    // until the arena goes. `capacidad_` has to drop to 0 with them, or `reservar` would count on
    // room that is gone.
    std::vector<Bloque>().swap(bloques_);
    capacidad_ = 0;
    uniform_kind_ = kind;
    uniform_payload_ = payload;
}

// Both look at the dense blocks' kind bytes directly: a million cells a column are
// scanned, and nearly all of them are left as they are.
bool CellColumn::has_empty() const {
    // A uniform column is all empty or has no empty cell, but one without cells has none even
    // though its kind starts as `vacio`.
    if (!dense_) return size_ > 0 && uniform_kind_ == Kind::vacio;
    for (std::size_t desde = 0; desde < size_; desde += kCeldasBloque) {
        const Kind* kinds = bloques_[desde >> kBitsBloque].kinds.get();
        // The last block is searched only up to `size_`, since the cells past it may be unset.
        const Kind* fin = kinds + std::min(kCeldasBloque, size_ - desde);
        if (std::find(kinds, fin, Kind::vacio) != fin) return true;
    }
    return false;
}

void CellColumn::fill_empty(Kind kind, std::uint64_t payload) {
    if (!dense_) {
        if (uniform_kind_ == Kind::vacio) fill(kind, payload);
        return;
    }
    for (std::size_t desde = 0; desde < size_; desde += kCeldasBloque) {
        Bloque& b = bloques_[desde >> kBitsBloque];
        const std::size_t n = std::min(kCeldasBloque, size_ - desde);
        for (std::size_t j = 0; j < n; ++j) {
            if (b.kinds[j] != Kind::vacio) continue;
            b.kinds[j] = kind;
            b.payloads[j] = payload;
        }
    }
}

// The inverse of `valor_de`: reals keep their exact bits, and negative integers and dates wrap to
// unsigned here and come back when cast there.
std::uint64_t payload_de(const ValorCelda& v, TextStore::Id id_texto) {
    switch (v.tipo()) {
        case ValorCelda::Tipo::vacio: return 0;
        // The text must already be in the store: with the default id 0, the cell would name the
        // first text stored.
        case ValorCelda::Tipo::texto: return id_texto;
        case ValorCelda::Tipo::real: return std::bit_cast<std::uint64_t>(v.como_real());
        case ValorCelda::Tipo::fecha:
            return static_cast<std::uint64_t>(v.como_fecha().time_since_epoch().count());
        case ValorCelda::Tipo::booleano: return v.como_booleano() ? 1 : 0;
        case ValorCelda::Tipo::entero: return static_cast<std::uint64_t>(v.como_entero());
    }
    return 0;
}

}  // namespace kestravo
