#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/base/valor_celda.h"
#include "sheet/store/cell_storage.h"

namespace kestravo {

// What a run of rows read on a helper thread says, kept in order to be put into the grid
// on the thread that owns it, as if read there. Texts new to the workbook are kept here
// until then: the text store belongs to that thread.
class CellEventLog {
public:
    // Counting rows needs only whether each row holds anything: a log for that keeps one
    // event per row with content instead of one per cell.
    void set_rows_only(bool rows_only) { rows_only_ = rows_only; }

    void row_started(std::size_t row) {
        row_content_ = false;
        add(Kind::row_started, 0, row);
    }
    void row_ended() { add(Kind::row_ended, 0, 0); }
    // Kept back to go with the cell's value, which nearly always comes next.
    void widen(std::size_t column) {
        if (rows_only_) return;
        if (widen_pending_) add(Kind::widen, widen_column_, 0);
        widen_pending_ = true;
        widen_column_ = column;
    }
    void blank(std::size_t column) {
        if (!rows_only_) add(Kind::blank, column, 0);
    }
    void missing(std::size_t column) {
        if (rows_only_) return content();
        add(Kind::missing, column, 0);
    }
    void error(std::size_t column, std::string_view text) {
        if (rows_only_) return content();
        add_text(Kind::error, column, text);
    }
    void value(std::size_t column, const ValorCelda& v) {
        if (rows_only_) return content();
        add(Kind::value, column, payload_de(v), v.tipo());
    }
    void shared_text(std::size_t column, TextStore::Id id) {
        if (rows_only_) return content();
        add(Kind::shared_text, column, id);
    }
    void new_text(std::size_t column, std::string_view text) {
        if (rows_only_) return content();
        add_text(Kind::new_text, column, text);
    }

    // Room for the events of a run of `bytes`, taken by the thread that calls this: a
    // helper thread that grew the log would leave the freed memory in a heap of its own.
    void reserve_for(std::size_t bytes) {
        events_.reserve(rows_only_ ? bytes / 64 : bytes / 8);
        if (!rows_only_) texts_.reserve(bytes);
    }

    // Empties the log, keeping its memory.
    void clear() {
        events_.clear();
        texts_.clear();
        widen_pending_ = false;
    }

    // Puts every event into `grid`, in order: anything with the calls above, and with
    // `store` for a value in its cell form and `content` for a row's content in a count.
    template <class Grid>
    void replay(Grid& grid) const {
        for (const Event& e : events_) {
            const std::size_t column = e.column & ~kWidens;
            if ((e.column & kWidens) != 0) grid.widen(column);
            switch (e.kind) {
                case Kind::row_started: grid.row_started(e.data); break;
                case Kind::row_ended: grid.row_ended(); break;
                case Kind::widen: grid.widen(column); break;
                case Kind::blank: grid.blank(column); break;
                case Kind::missing: grid.missing(column); break;
                case Kind::error: grid.error(column, std::string_view(texts_).substr(e.data, e.size)); break;
                case Kind::value: grid.store(column, e.tipo, e.data); break;
                case Kind::shared_text: grid.shared_text(column, static_cast<TextStore::Id>(e.data)); break;
                case Kind::new_text: grid.new_text(column, std::string_view(texts_).substr(e.data, e.size)); break;
                case Kind::content: grid.content(); break;
            }
        }
    }

private:
    enum class Kind : std::uint8_t { row_started, row_ended, widen, blank, missing, error, value, shared_text, new_text, content };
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
    void content() {
        if (row_content_) return;
        row_content_ = true;
        add(Kind::content, 0, 0);
    }
    void add_text(Kind kind, std::size_t column, std::string_view text) {
        add(kind, column, texts_.size(), ValorCelda::Tipo::texto, static_cast<std::uint32_t>(text.size()));
        texts_.append(text);
    }

    std::vector<Event> events_;
    std::string texts_;
    bool widen_pending_ = false;
    std::size_t widen_column_ = 0;
    bool rows_only_ = false;
    bool row_content_ = false;
};

}  // namespace kestravo
