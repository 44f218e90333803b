/*
 * Streams one worksheet part of a workbook into a SheetGrid: row 1 becomes the header and later
 * rows become typed columns. The parser calls a handler, which opens a row, opens a cell, gathers
 * its text, and decides what the cell means only when the cell closes, because type, style and
 * value are all known by then. Row and column counters carry over between events, so elements are
 * placed in document order. The size of the grid is settled by finish(), which has to run after
 * the parse. In count-only mode that size is found without storing any cell.
 */
#include "sheet/worksheet_reader.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <iterator>
#include <map>
#include <stdexcept>

#include "sheet/fallo.h"
#include "sheet/fechas_excel.h"
#include "sheet/part_reader.h"
#include "sheet/valores_faltantes.h"
#include "sheet/xml_texto.h"

namespace kestravo {

namespace {

constexpr std::size_t kMaxRows = 1'048'576;
constexpr std::size_t kMaxColumns = 16'384;
// Cells kept in memory, about 9 bytes each: far above a register's million rows by a few
// dozen columns, far below what a sparse hostile sheet (one cell per column at the last
// row) would otherwise claim.
constexpr std::size_t kMaxCells = 120'000'000;
// The figure in this message repeats kMaxCells in words, so the two have to change together.
constexpr const char* kDemasiadasCeldas =
    "La hoja es demasiado grande para cargarla: pasa de 120 millones de celdas, contando "
    "las vacías entre datos.";

enum class CellType { number, shared, inline_string, formula_string, boolean, error, date };

// A missing or unknown type code is read as a number, so a cell with a strange code still has to
// hold valid numeric text or end_number() refuses it.
CellType cell_type(std::string_view t) {
    if (t.empty() || t == "n") return CellType::number;
    if (t == "s") return CellType::shared;
    if (t == "inlineStr") return CellType::inline_string;
    if (t == "str") return CellType::formula_string;
    if (t == "b") return CellType::boolean;
    if (t == "e") return CellType::error;
    if (t == "d") return CellType::date;
    return CellType::number;
}

// A worksheet whose cells cannot be read as a workbook's cells.
class CellError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value quoted in a description, cut short: a hostile cell may hold megabytes.
std::string cita(std::string_view valor) {
    constexpr std::size_t kLargo = 40;
    std::string c(1, '\'');
    if (valor.size() <= kLargo) return c.append(valor).append(1, '\'');
    // Backs up over UTF-8 continuation bytes so that the cut never splits a character: if byte 40
    // is the second byte of a two-byte letter, the quote keeps 39 bytes.
    std::size_t corte = kLargo;
    while (corte > 0 && (static_cast<unsigned char>(valor[corte]) & 0xC0) == 0x80) --corte;
    c.append(valor.substr(0, corte)).append("…' (");
    return c.append(std::to_string(valor.size())).append(" caracteres)");
}

// Succeeds only when the whole text is digits and fits the type: "", "-1", "12a" and an
// overflowing number all fail. After a failure `value` may already hold the leading digits, as 12
// for "12a", so callers must not use it.
template <typename Int>
bool parse_unsigned(std::string_view text, Int& value) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

class WorksheetHandler : public XmlHandler {
public:
    WorksheetHandler(const WorksheetContext& context, SheetGrid& grid)
        : ctx_(context), grid_(grid) {
        value_.reserve(256);
    }

    void start_element(std::string_view name, std::span<const XmlAttribute> attrs) override {
        // Cells and values come first: a million rows hold tens of millions of them.
        if (in_sheet_data_ && name.size() == 1) {
            if (name[0] == 'c') return start_cell(attrs);
            if (name[0] == 'v') {
                // has_value_ records that a value element was present even if it was empty. For a
                // shared string, no element means a blank cell, while an empty one is a bad index
                // and fails.
                if (in_cell_) in_value_ = has_value_ = true;
                return;
            }
            // Text runs of a rich inline string all append to value_, since only start_cell()
            // clears it. Runs inside a phonetic guide are left out, or the reading would be joined
            // to the text.
            if (name[0] == 't' && in_inline_ && phonetic_depth_ == 0) in_value_ = true;
            return;
        }
        if (name == "sheetData") {
            in_sheet_data_ = true;
        } else if (!in_sheet_data_) {
            return;
        } else if (name == "row") {
            start_row(attrs);
        } else if (name == "is" && in_cell_) {
            in_inline_ = true;
            has_value_ = true;
        } else if (name == "rPh") {
            ++phonetic_depth_;
        }
    }

    void end_element(std::string_view name) override {
        if (!in_sheet_data_) return;
        if (name.size() == 1) {
            if (name[0] == 'v' || name[0] == 't') {
                in_value_ = false;
            } else if (name[0] == 'c') {
                if (in_cell_) end_cell();
                in_cell_ = false;
            }
            return;
        }
        if (name == "is") {
            in_inline_ = false;
        } else if (name == "rPh") {
            if (phonetic_depth_ > 0) --phonetic_depth_;
        } else if (name == "row") {
            end_row();
        } else if (name == "sheetData") {
            in_sheet_data_ = false;
        }
    }

    void text(std::string_view data) override {
        // Character data may arrive in several calls for one value, so it is appended and never
        // assigned.
        if (in_value_) value_.append(data);
    }

    // Data rows set the size, and stored blanks may widen it only if they lie at or above the last
    // row with content. Widths in blank_rows_ grow with the row, so the nearest entry at or above
    // that row is the widest: with row 3 of width 8, row 900 of width 20 and content ending at row
    // 500, only the 8 counts. Columns are not padded here and may be shorter than the sheet.
    void finish() {
        grid_.rows = last_content_row_;
        grid_.width = content_width_;
        const auto last = blank_rows_.upper_bound(last_content_row_);
        if (last != blank_rows_.begin()) grid_.width = std::max(grid_.width, std::prev(last)->second);
        if (grid_.rows == 0) grid_.width = 0;
    }

private:
    [[noreturn]] void fail(const std::string& why) const { throw CellError(why); }

    // Column letters are base 26 without a zero, hence the c - 1 at each step: column_ 27 gives c
    // = 28, which yields 'B', then c = 1, which yields 'A', so "AB".
    std::string where() const {
        std::string ref;
        std::size_t c = column_ + 1;
        while (c > 0) {
            ref.insert(ref.begin(), static_cast<char>('A' + (c - 1) % 26));
            c = (c - 1) / 26;
        }
        return "la celda " + ref + std::to_string(row_);
    }

    void start_row(std::span<const XmlAttribute> attrs) {
        const std::string_view r = attribute(attrs, "r");
        // A row without a number follows the previous one. Refusing row 0 below also matters to
        // storage, where data rows are indexed by row_ - 2.
        std::size_t row = row_ + 1;
        if (!r.empty() && !parse_unsigned(r, row)) fail("número de fila no válido " + cita(r));
        if (row == 0 || row > kMaxRows) {
            fail("la fila " + std::to_string(row) + " está fuera de los límites de una hoja de Excel");
        }
        row_ = row;
        next_column_ = 0;
        row_width_ = 0;
        row_has_content_ = false;
        in_row_ = true;
    }

    void end_row() {
        if (!in_row_) return;
        in_row_ = false;
        // The width of a row includes its stored blanks: a value in B and an empty styled cell in
        // F give 6.
        if (row_has_content_) {
            last_content_row_ = std::max(last_content_row_, row_);
            content_width_ = std::max(content_width_, row_width_);
        } else if (row_width_ > 0) {
            note_blank_row(row_, row_width_);
        }
    }

    // Keeps only rows that could widen the sheet: none at or above them is as wide. Widths
    // then grow with the row, so at most 16384 entries stay, however often a hostile
    // sheet repeats a row of stored blanks.
    void note_blank_row(std::size_t row, std::size_t width) {
        // With {3: 8, 10: 12} noted, a row 5 of width 12 passes the check against row 3, erases
        // row 10, which is lower and no wider, and leaves {3: 8, 5: 12}. An entry for the same row
        // is overwritten.
        auto at = blank_rows_.upper_bound(row);
        if (at != blank_rows_.begin() && std::prev(at)->second >= width) return;
        while (at != blank_rows_.end() && at->second <= width) at = blank_rows_.erase(at);
        blank_rows_[row] = width;
    }

    void start_cell(std::span<const XmlAttribute> attrs) {
        if (!in_row_) start_row({});  // a cell outside a row element: treat as the next row
        // One pass for the three attributes a cell may have; the first of a name counts.
        std::string_view ref, t, s;
        bool has_ref = false, has_t = false, has_s = false;
        for (const XmlAttribute& a : attrs) {
            if (a.name.size() != 1) continue;
            switch (a.name[0]) {
                case 'r': if (!has_ref) ref = a.value, has_ref = true; break;
                case 't': if (!has_t) t = a.value, has_t = true; break;
                case 's': if (!has_s) s = a.value, has_s = true; break;
                default: break;
            }
        }
        column_ = ref.empty() ? next_column_ : parse_column(ref);
        // column_ is assigned before this check so that where() can name the offending cell.
        if (column_ >= kMaxColumns) fail(where() + " está más allá de la columna XFD");
        next_column_ = column_ + 1;
        row_width_ = std::max(row_width_, column_ + 1);
        type_ = cell_type(t);
        style_ = 0;
        // The reset is needed because a failed parse can leave a partial number in style_.
        if (!s.empty() && !parse_unsigned(s, style_)) style_ = 0;
        value_.clear();
        has_value_ = false;
        in_cell_ = true;
        in_value_ = false;
        in_inline_ = false;
        phonetic_depth_ = 0;
    }

    // Turns "AB12" into 27: A gives 1, B gives 1 * 26 + 2 = 28, less one for the 0-based index.
    // The digits are checked for form only; the cell goes to the current row whatever they say.
    std::size_t parse_column(std::string_view ref) const {
        const auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
        std::size_t column = 0;
        std::size_t i = 0;
        for (; i < ref.size() && is_letter(ref[i]); ++i) {
            // Stops accumulating once past the limit, so a long run of letters cannot overflow and
            // the result still exceeds the limit. Setting bit 0x20 folds upper case to lower.
            if (column <= kMaxColumns) column = column * 26 + static_cast<std::size_t>((ref[i] | 0x20) - 'a' + 1);
        }
        const bool digits_only = std::all_of(ref.begin() + static_cast<std::ptrdiff_t>(i), ref.end(),
                                             [](char c) { return c >= '0' && c <= '9'; });
        if (i == 0 || !digits_only) {
            fail("referencia de celda no válida " + cita(ref) + " en la fila " +
                 std::to_string(row_));
        }
        return column - 1;  // beyond XFD when too large; the caller refuses it
    }

    void end_cell() {
        switch (type_) {
            case CellType::shared: return end_shared();
            case CellType::inline_string:
            case CellType::formula_string: return end_text();
            case CellType::boolean:
                if (value_.empty()) return blank();
                // Any text other than these two counts as true.
                return put(ValorCelda::booleano(value_ != "0" && value_ != "false"));
            case CellType::error: return error();
            case CellType::date: return end_date();
            case CellType::number: return end_number();
        }
    }

    void end_shared() {
        if (!has_value_) return blank();
        std::size_t index = 0;
        if (!parse_unsigned(std::string_view(value_), index) ||
            index >= ctx_.shared_strings.size()) {
            fail(where() + " usa el texto compartido " + cita(value_) + ", que no existe");
        }
        const auto& sst = ctx_.shared_strings;
        if (sst.is_blank(index)) return blank();
        // Missing-value markers are recognised only below the header, so a column may be named
        // with one.
        if (row_ > 1 && sst.is_missing(index)) return missing();
        if (ctx_.count_only) return mark_content();
        put_text_id(sst.id(index));
    }

    void end_text() {
        // Escapes are decoded first because the blank and missing tests must judge the final text.
        // Count-only mode leaves before the text reaches the store.
        decodificar_escapes(value_);
        if (value_.empty()) return blank();
        if (row_ > 1 && es_texto_faltante(value_)) return missing();
        if (ctx_.count_only) return mark_content();
        put_text_id(ctx_.store.agregar(value_));
    }

    void end_date() {
        if (value_.empty()) return blank();
        if (const auto fecha = fecha_iso(value_)) return put(ValorCelda::fecha(*fecha));
        end_text();  // not an ISO date: keep what the writer stored as text
    }

    void end_number() {
        if (value_.empty()) return blank();  // a formula never calculated
        double x = 0;
        const char* first = value_.data();
        const char* last = first + value_.size();
        const auto [ptr, ec] = std::from_chars(first, last, x);
        // The finite test is needed because from_chars accepts "inf" and "nan"; the pointer test
        // refuses trailing characters.
        if (ec != std::errc() || ptr != last || !std::isfinite(x)) {
            fail(where() + " tiene un número no válido " + cita(value_));
        }
        // A date style is only a hint: when the serial gives no date, the cell is kept as a plain
        // number.
        if (ctx_.date_formats.is_date(style_)) {
            if (const auto fecha = fecha_de_serial(x, ctx_.date1904)) {
                return put(ValorCelda::fecha(*fecha));
            }
        }
        put(ValorCelda::real(x));
    }

    void blank() {
        // A repeated reference may blank out what an earlier cell stored.
        if (ctx_.count_only || row_ == 1) {
            if (row_ == 1 && column_ < grid_.header.size()) grid_.header[column_] = HeaderCell{};
            return;
        }
        // Row 2 is index 0. A blank never grows a column or marks content; it only clears a slot
        // that exists.
        const std::size_t i = row_ - 2;
        if (column_ < grid_.columns.size() && i < grid_.columns[column_].size()) {
            grid_.columns[column_].set(i, ValorCelda::Tipo::vacio, 0);
        }
    }

    void mark_content() { row_has_content_ = true; }

    // The cell is stored as empty but still counts as content, so a last row made only of missing
    // markers stays in the sheet.
    void missing() {
        mark_content();
        blank();
    }

    // An error in the header keeps its text for the caller, while one in the data becomes an empty
    // cell that still extends the sheet.
    void error() {
        mark_content();
        if (row_ == 1 && !ctx_.count_only) {
            HeaderCell& h = header_cell();
            h.kind = HeaderCell::Kind::error;
            h.error_text = value_.empty() ? "#ERROR" : value_;
            return;
        }
        blank();
    }

    // The reference lasts only until the header grows again. Columns skipped by the growth get
    // default cells.
    HeaderCell& header_cell() {
        if (grid_.header.size() <= column_) grid_.header.resize(column_ + 1);
        return grid_.header[column_];
    }

    void put_text_id(TextStore::Id id) {
        ValorCelda v = ValorCelda::texto(ctx_.store.texto(id));
        store(v, id);
    }

    void put(const ValorCelda& v) { store(v, 0); }

    void store(const ValorCelda& v, TextStore::Id id) {
        mark_content();
        if (ctx_.count_only) return;
        if (row_ == 1) {
            HeaderCell& h = header_cell();
            h.kind = HeaderCell::Kind::value;
            h.valor = v;
            return;
        }
        if (grid_.columns.size() <= column_) grid_.columns.resize(column_ + 1);
        CellColumn& c = grid_.columns[column_];
        const std::size_t i = row_ - 2;
        const std::uint64_t payload = payload_de(v, id);
        // Uniform columns count as zero towards the limit. When a store makes a uniform column of
        // 1000 cells dense at 1001, all 1001 are added at once.
        const std::size_t dense_before = c.uniform() ? 0 : c.size();
        if (c.size() <= i) {
            // Pads the gap left by skipped rows: for row 5, i is 3, so a column holding one cell
            // grows to three and the value lands at index 3.
            c.resize(i);
            c.push_back(v.tipo(), payload);
        } else {
            c.set(i, v.tipo(), payload);
        }
        cells_ += (c.uniform() ? 0 : c.size()) - dense_before;
        if (cells_ > kMaxCells) {
            // Not a CellError, so it passes through read_worksheet() with its own message.
            throw Fallo(TipoFallo::valor_invalido, kDemasiadasCeldas);
        }
    }

    const WorksheetContext& ctx_;
    SheetGrid& grid_;

    bool in_sheet_data_ = false;
    bool in_row_ = false;
    bool in_cell_ = false;
    bool in_value_ = false;
    bool in_inline_ = false;
    bool has_value_ = false;
    int phonetic_depth_ = 0;

    std::size_t row_ = 0;  // 1-based
    std::size_t column_ = 0;  // 0-based
    std::size_t next_column_ = 0;
    std::size_t style_ = 0;
    CellType type_ = CellType::number;
    std::string value_;

    std::size_t row_width_ = 0;
    bool row_has_content_ = false;
    std::size_t last_content_row_ = 0;
    std::size_t content_width_ = 0;
    std::size_t cells_ = 0;  // cells of dense columns
    std::map<std::size_t, std::size_t> blank_rows_;  // row -> width, of rows with stored blanks only
};

}  // namespace

// Cell errors carry only the place and the reason; the catch adds the path shown to the user.
// Other exceptions leave unchanged, and no partial grid is returned.
SheetGrid read_worksheet(const ZipPackage& package, const std::string& part,
                         std::size_t chunk_size, const std::string& shown_path,
                         const WorksheetContext& context) {
    SheetGrid grid;
    WorksheetHandler handler(context, grid);
    try {
        parse_part(package, part, chunk_size, handler, shown_path);
    } catch (const CellError& e) {
        throw Fallo(TipoFallo::error_lectura,
                    "La hoja del libro '" + shown_path + "' no se puede leer: " + e.what() + ".");
    }
    handler.finish();
    return grid;
}

}  // namespace kestravo
