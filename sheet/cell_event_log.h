#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/cell_storage.h"
#include "sheet/valor_celda.h"
#include "sheet/worksheet_grid.h"

namespace kestravo {

// What a run of rows read on a helper thread says, kept in order to be put into the grid
// on the thread that owns it, as if read there. Texts new to the workbook are kept here
// until then: the text store belongs to that thread.
class CellEventLog {
public:
    void row_started(std::size_t row) { add(Kind::row_started, 0, row); }
    void row_ended() { add(Kind::row_ended, 0, 0); }
    // Kept back to go with the cell's value, which nearly always comes next.
    void widen(std::size_t column) {
        if (widen_pending_) add(Kind::widen, widen_column_, 0);
        widen_pending_ = true;
        widen_column_ = column;
    }
    void blank(std::size_t column) { add(Kind::blank, column, 0); }
    void missing(std::size_t column) { add(Kind::missing, column, 0); }
    void error(std::size_t column, std::string_view text) { add_text(Kind::error, column, text); }
    void value(std::size_t column, const ValorCelda& v) {
        add(Kind::value, column, payload_de(v), v.tipo());
    }
    void shared_text(std::size_t column, TextStore::Id id) { add(Kind::shared_text, column, id); }
    void new_text(std::size_t column, std::string_view text) { add_text(Kind::new_text, column, text); }

    // Room for the events of a run of `bytes`, taken by the thread that calls this: a
    // helper thread that grew the log would leave the freed memory in a heap of its own.
    void reserve_for(std::size_t bytes) {
        events_.reserve(bytes / 8);
        texts_.reserve(bytes);
    }

    // Empties the log, keeping its memory.
    void clear() {
        events_.clear();
        texts_.clear();
        widen_pending_ = false;
    }

    // Puts every event into `grid`, in order.
    void replay(GridBuilder& grid, const TextStore& store) const;

private:
    enum class Kind : std::uint8_t { row_started, row_ended, widen, blank, missing, error, value, shared_text, new_text };
    struct Event {
        std::uint64_t data;  // the row, the payload, the text id, or where the text starts
        std::uint32_t size;  // of the text
        std::uint16_t column;  // below XFD's 16384, and kWidens when the column widens its row first
        Kind kind;
        ValorCelda::Tipo tipo;
    };
    static constexpr std::uint16_t kWidens = 0x8000;

    void add(Kind kind, std::size_t column, std::uint64_t data, ValorCelda::Tipo tipo = ValorCelda::Tipo::vacio,
             std::uint32_t size = 0) {
        bool widens = false;
        if (widen_pending_) {
            widen_pending_ = false;
            if (kind >= Kind::blank && column == widen_column_) {
                widens = true;
            } else {
                add(Kind::widen, widen_column_, 0);
            }
        }
        events_.push_back({data, size, static_cast<std::uint16_t>(column | (widens ? kWidens : 0)), kind, tipo});
    }
    void add_text(Kind kind, std::size_t column, std::string_view text) {
        add(kind, column, texts_.size(), ValorCelda::Tipo::texto, static_cast<std::uint32_t>(text.size()));
        texts_.append(text);
    }

    std::vector<Event> events_;
    std::string texts_;
    bool widen_pending_ = false;
    std::size_t widen_column_ = 0;
};

}  // namespace kestravo
