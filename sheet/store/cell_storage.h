#pragma once

// How a sheet keeps its cells: texts in blocks that never move (TextStore) and columns of
// compact cells (CellColumn), with the conversions between a cell and its ValorCelda.

#include <bit>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "sheet/base/valor_celda.h"
#include "sheet/store/block_arena.h"

namespace kestravo {

// Text bytes kept in large blocks that never move, so a view handed out stays valid
// for the store's lifetime (also when the store itself is moved).
//
// A sheet can hold millions of texts (a number column stored as text has one per row), so
// each is found through 8 bytes rather than a 16-byte view: its block, where it starts
// and its length, packed. A text too long for the shared blocks has a block of its own,
// whose size gives the length.
class TextStore {
public:
    using Id = std::uint32_t;

    TextStore() = default;
    TextStore(TextStore&&) noexcept = default;
    TextStore& operator=(TextStore&&) noexcept = default;
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;

    // Copies the text into the store and returns its id.
    Id agregar(std::string_view texto);
    std::string_view texto(Id id) const {
        const std::uint64_t v = vistas_[id];
        const std::size_t largo = v & kLargoPropio;
        if (largo == 0) return {};
        const std::size_t bloque = v >> (2 * kBitsCampo);
        const char* inicio = bloques_[bloque] + ((v >> kBitsCampo) & kLargoPropio);
        return {inicio, largo == kLargoPropio ? tamanos_propios_[bloque] : largo};
    }
    std::size_t cantidad() const { return vistas_.size(); }

private:
    static constexpr unsigned kBitsCampo = 20;  // a shared block's offsets and lengths
    // The length that says "the whole block of its own".
    static constexpr std::uint64_t kLargoPropio = (std::uint64_t{1} << kBitsCampo) - 1;

    std::uint64_t copiar(std::string_view texto);

    // The blocks are the arena's, taken when the first text comes: a sheet's texts run to
    // megabytes, and the arena's large pages take a fault where plain ones take hundreds.
    std::unique_ptr<BlockArena> arena_;
    std::vector<char*> bloques_;
    std::vector<std::size_t> tamanos_propios_;  // per block; 0 for a shared one
    std::size_t compartido_ = 0;  // the shared block being filled (long texts may follow it)
    std::size_t libre_ = 0;       // bytes left in it
    char* cursor_ = nullptr;
    std::vector<std::uint64_t> vistas_;
};

// One column of compact cells: a kind byte and an 8-byte payload per cell. The payload
// of a text is its TextStore id, of a real its bit pattern, of a date its microseconds.
//
// A column whose cells all hold the same value (a stamped column; a column whose only
// stored cells were formatted blanks) keeps that value once and takes no memory per
// cell until one cell differs, so a worksheet formatted out to column XFD stays small.
//
// Dense cells live in blocks of 65,536 that never move: a column of a million rows grows
// without copying what it holds into a buffer twice as large, and without the fresh pages
// that copy would touch. Only the first block grows by doubling, so that a short column
// takes memory for its own cells only. A column given the sheet's arena takes its whole
// blocks from it once it outgrows a few thousand cells.
class CellColumn {
public:
    using Kind = ValorCelda::Tipo;

    CellColumn() = default;
    explicit CellColumn(std::shared_ptr<BlockArena> arena) : arena_(std::move(arena)) {}
    CellColumn(CellColumn&&) noexcept = default;
    CellColumn& operator=(CellColumn&&) noexcept = default;
    CellColumn(const CellColumn&) = delete;
    CellColumn& operator=(const CellColumn&) = delete;

    std::size_t size() const { return size_; }
    bool uniform() const { return !dense_; }
    Kind kind(std::size_t i) const {
        return dense_ ? bloques_[i >> kBitsBloque].kinds[i & kMascara] : uniform_kind_;
    }
    std::uint64_t payload(std::size_t i) const {
        return dense_ ? bloques_[i >> kBitsBloque].payloads[i & kMascara] : uniform_payload_;
    }

    // Cell `i` (< size) gets the value.
    void set(std::size_t i, Kind kind, std::uint64_t payload);
    // A new last cell.
    void push_back(Kind kind, std::uint64_t payload);
    // New cells are empty.
    void resize(std::size_t n);
    // Every cell gets the value; the column becomes uniform again.
    void fill(Kind kind, std::uint64_t payload);
    // Whether some cell is empty.
    bool has_empty() const;
    // Every empty cell gets the value.
    void fill_empty(Kind kind, std::uint64_t payload);

private:
    static constexpr unsigned kBitsBloque = 16;
    static constexpr std::size_t kCeldasBloque = std::size_t{1} << kBitsBloque;
    static constexpr std::size_t kMascara = kCeldasBloque - 1;
    // A column longer than this takes its first block whole from the arena, if it has one.
    static constexpr std::size_t kCeldasCortas = 4096;

    // Cells from the arena are the arena's to give back.
    struct Liberar {
        bool propio = true;
        template <class T>
        void operator()(T* p) const {
            if (propio) delete[] p;
        }
    };
    struct Bloque {
        std::unique_ptr<Kind[], Liberar> kinds;
        std::unique_ptr<std::uint64_t[], Liberar> payloads;
    };
    Bloque bloque_de(std::size_t celdas);

    void make_dense();
    // Room for `n` dense cells; the cells past size_ are left unset.
    void reservar(std::size_t n);
    // Dense cells [desde, hasta) get the value.
    void llenar(std::size_t desde, std::size_t hasta, Kind kind, std::uint64_t payload);

    bool dense_ = false;
    std::size_t size_ = 0;
    Kind uniform_kind_ = Kind::vacio;
    std::uint64_t uniform_payload_ = 0;
    std::vector<Bloque> bloques_;
    std::size_t capacidad_ = 0;  // dense cells the blocks hold
    std::shared_ptr<BlockArena> arena_;
};

// Payload of a value whose text is already in the store (or that has none).
std::uint64_t payload_de(const ValorCelda& v, TextStore::Id id_texto = 0);
// Inline: the review and the register read every cell of a sheet through it.
inline ValorCelda valor_de(ValorCelda::Tipo tipo, std::uint64_t payload, const TextStore& textos) {
    switch (tipo) {
        case ValorCelda::Tipo::vacio: return ValorCelda::vacio();
        case ValorCelda::Tipo::texto:
            return ValorCelda::texto(textos.texto(static_cast<TextStore::Id>(payload)));
        case ValorCelda::Tipo::entero:
            return ValorCelda::entero(static_cast<std::int64_t>(payload));
        case ValorCelda::Tipo::real: return ValorCelda::real(std::bit_cast<double>(payload));
        case ValorCelda::Tipo::fecha:
            return ValorCelda::fecha(
                FechaHora(std::chrono::microseconds(static_cast<std::int64_t>(payload))));
        case ValorCelda::Tipo::booleano: return ValorCelda::booleano(payload != 0);
    }
    return ValorCelda::vacio();
}

}  // namespace kestravo
