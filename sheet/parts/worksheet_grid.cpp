#include "sheet/parts/worksheet_grid.h"

#include <algorithm>
#include <iterator>

#include "sheet/base/fallo.h"

namespace kestravo {

namespace {

// Cells kept in memory, about 9 bytes each: far above a register's million rows by a few
// dozen columns, far below what a sparse hostile sheet (one cell per column at the last
// row) would otherwise claim.
constexpr std::size_t kMaxCells = 120'000'000;
constexpr const char* kDemasiadasCeldas =
    "La hoja es demasiado grande para cargarla: pasa de 120 millones de celdas, contando "
    "las vacías entre datos.";

}  // namespace

void GridBuilder::row_started(std::size_t row) {
    row_ = row;
    row_width_ = 0;
    row_has_content_ = false;
}

void GridBuilder::row_ended() {
    if (row_has_content_) {
        last_content_row_ = std::max(last_content_row_, row_);
        content_width_ = std::max(content_width_, row_width_);
        return;
    }
    if (row_width_ == 0) return;
    // Keeps only rows that could widen the sheet: none at or above them is as wide. Widths
    // then grow with the row, so at most 16384 entries stay, however often a hostile
    // sheet repeats a row of stored blanks.
    auto at = blank_rows_.upper_bound(row_);
    if (at != blank_rows_.begin() && std::prev(at)->second >= row_width_) return;
    while (at != blank_rows_.end() && at->second <= row_width_) at = blank_rows_.erase(at);
    blank_rows_[row_] = row_width_;
}

void GridBuilder::blank(std::size_t column) {
    // A repeated reference may blank out what an earlier cell stored.
    if (ctx_.count_only || row_ == 1) {
        if (row_ == 1 && column < grid_.header.size()) grid_.header[column] = HeaderCell{};
        return;
    }
    const std::size_t i = row_ - 2;
    if (column < grid_.columns.size() && i < grid_.columns[column].size()) {
        grid_.columns[column].set(i, ValorCelda::Tipo::vacio, 0);
    }
}

void GridBuilder::missing(std::size_t column) {
    row_has_content_ = true;
    blank(column);
}

void GridBuilder::error(std::size_t column, std::string_view text) {
    row_has_content_ = true;
    if (row_ == 1 && !ctx_.count_only) {
        HeaderCell& h = header_cell(column);
        h.kind = HeaderCell::Kind::error;
        h.error_text = text.empty() ? "#ERROR" : std::string(text);
        return;
    }
    blank(column);
}

void GridBuilder::new_text(std::size_t column, std::string_view text) {
    store(column, ValorCelda::Tipo::texto, ctx_.count_only ? 0 : ctx_.store.agregar(text));
}

HeaderCell& GridBuilder::header_cell(std::size_t column) {
    if (grid_.header.size() <= column) grid_.header.resize(column + 1);
    return grid_.header[column];
}

void GridBuilder::store(std::size_t column, ValorCelda::Tipo tipo, std::uint64_t payload) {
    row_has_content_ = true;
    if (ctx_.count_only) return;
    if (row_ == 1) {
        HeaderCell& h = header_cell(column);
        h.kind = HeaderCell::Kind::value;
        h.valor = valor_de(tipo, payload, ctx_.store);
        return;
    }
    while (grid_.columns.size() <= column) grid_.columns.emplace_back(grid_.arena);
    CellColumn& c = grid_.columns[column];
    const std::size_t i = row_ - 2;
    const std::size_t dense_before = c.uniform() ? 0 : c.size();
    if (c.size() <= i) {
        c.resize(i);
        c.push_back(tipo, payload);
    } else {
        c.set(i, tipo, payload);
    }
    cells_ += (c.uniform() ? 0 : c.size()) - dense_before;
    if (cells_ > kMaxCells) {
        throw Fallo(TipoFallo::valor_invalido, kDemasiadasCeldas);
    }
}

void GridBuilder::finish() {
    grid_.rows = last_content_row_;
    grid_.width = content_width_;
    const auto last = blank_rows_.upper_bound(last_content_row_);
    if (last != blank_rows_.begin()) grid_.width = std::max(grid_.width, std::prev(last)->second);
    if (grid_.rows == 0) grid_.width = 0;
}

}  // namespace kestravo
