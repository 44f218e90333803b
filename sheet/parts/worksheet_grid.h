#pragma once

// The worksheet as its cells are read, before their kinds are settled: what a worksheet is
// read with, the grid it gives, and what puts each cell into the grid.

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/base/valor_celda.h"
#include "sheet/store/block_arena.h"
#include "sheet/store/cell_storage.h"

namespace kestravo {

class DateFormats;
class SharedStrings;

// A cell of row 1, kept apart because it names a column instead of holding data.
struct HeaderCell {
    enum class Kind { blank, error, value };
    Kind kind = Kind::blank;
    ValorCelda valor;        // numbers as reals; whole-ness is settled when naming
    std::string error_text;  // for Kind::error
};

// The worksheet as stored, before kinds are settled. Data cells are reals for every
// number, the empty value for blank, error and missing-value cells; a column may be
// shorter than the row count, its tail being blank.
struct SheetGrid {
    std::vector<HeaderCell> header;
    std::vector<CellColumn> columns;  // index 0 is the first data row (row 2)
    std::size_t rows = 0;             // rows kept, row 1 included: the last row with content
    std::size_t width = 0;            // widest kept row, from column A to its last stored cell
    // Where the long columns take their blocks; it goes with them into the sheet.
    std::shared_ptr<BlockArena> arena = std::make_shared<BlockArena>();
};

// What the cells of a worksheet are read with, and what their texts go to.
struct WorksheetContext {
    const SharedStrings& shared_strings;
    const DateFormats& date_formats;
    bool date1904;
    TextStore& store;
    bool count_only;  // track rows only; store no cell
};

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
