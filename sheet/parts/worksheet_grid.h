#pragma once

#include <cstddef>
#include <map>
#include <string_view>

#include "sheet/base/valor_celda.h"
#include "sheet/parts/worksheet_reader.h"
#include "sheet/store/cell_storage.h"

namespace kestravo {

// Puts what the worksheet's cells say into the grid, in document order: a later cell at
// the same reference replaces an earlier one, row 1 goes to the header, and each row's
// width and content decide how far the sheet reaches.
class GridBuilder {
public:
    GridBuilder(const WorksheetContext& context, SheetGrid& grid) : ctx_(context), grid_(grid) {}

    void row_started(std::size_t row);
    void row_ended();
    // A cell at `column` was written, whatever it holds.
    void widen(std::size_t column) {
        if (column + 1 > row_width_) row_width_ = column + 1;
    }
    void blank(std::size_t column);
    void missing(std::size_t column);  // a missing-value marker: content, kept blank
    void error(std::size_t column, std::string_view text);
    void value(std::size_t column, const ValorCelda& v) { store(column, v.tipo(), payload_de(v)); }
    // A value in the grid's cell form, as a helper thread's log keeps it. Data rows keep
    // that form as it is: only the header needs the value itself.
    void store(std::size_t column, ValorCelda::Tipo tipo, std::uint64_t payload);
    void shared_text(std::size_t column, TextStore::Id id) { store(column, ValorCelda::Tipo::texto, id); }
    void new_text(std::size_t column, std::string_view text);
    // The row holds something; all a count needs of its cells.
    void content() { row_has_content_ = true; }

    // Sets the grid's extent once every cell is in.
    void finish();

private:
    HeaderCell& header_cell(std::size_t column);

    const WorksheetContext& ctx_;
    SheetGrid& grid_;
    std::size_t row_ = 0;
    std::size_t row_width_ = 0;
    bool row_has_content_ = false;
    std::size_t last_content_row_ = 0;
    std::size_t content_width_ = 0;
    std::size_t cells_ = 0;                          // cells of dense columns
    std::map<std::size_t, std::size_t> blank_rows_;  // row -> width, of rows with stored blanks only
};

}  // namespace kestravo
