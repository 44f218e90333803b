#pragma once

// A worksheet's rows and cells read from its XML events, as a template over what keeps them:
// the grid on the thread that owns it, or a helper thread's log of a run of rows.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <exception>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "sheet/base/valor_celda.h"
#include "sheet/parts/fechas_excel.h"
#include "sheet/parts/shared_strings.h"
#include "sheet/parts/styles.h"
#include "sheet/parts/valores_faltantes.h"
#include "sheet/parts/worksheet_grid.h"
#include "sheet/xml/xml_handler.h"
#include "sheet/xml/xml_texto.h"

namespace kestravo {

inline constexpr std::size_t kMaxRows = 1'048'576;
inline constexpr std::size_t kMaxColumns = 16'384;

enum class CellType { number, shared, inline_string, formula_string, boolean, error, date };

inline CellType cell_type(std::string_view t) {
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
inline std::string cita(std::string_view valor) {
    constexpr std::size_t kLargo = 40;
    std::string c(1, '\'');
    if (valor.size() <= kLargo) return c.append(valor).append(1, '\'');
    std::size_t corte = kLargo;
    while (corte > 0 && (static_cast<unsigned char>(valor[corte]) & 0xC0) == 0x80) --corte;
    c.append(valor.substr(0, corte)).append("…' (");
    return c.append(std::to_string(valor.size())).append(" caracteres)");
}

template <typename Int>
bool parse_unsigned(std::string_view text, Int& value) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size() && !text.empty();
}

// A plain decimal ("-12.50", "3", ".5") of at most 15 digits: std::from_chars reads the
// whole of it as a finite number, so a count, which needs no value, need not read it.
inline bool decimal_corto(std::string_view text) {
    std::size_t i = !text.empty() && text[0] == '-' ? 1 : 0;
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            if (++digits > 15) return false;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits > 0;
}

// Where the reader stands. Between two rows inside sheetData, only whether it is there and
// the last row's number carry over to what follows: the rest is set anew by each row and
// cell.
struct ReaderState {
    bool in_sheet_data = false;
    bool in_row = false;
    bool in_cell = false;
    bool in_value = false;
    bool in_inline = false;
    bool has_value = false;
    int phonetic_depth = 0;

    std::size_t row = 0;  // 1-based
    bool row_known = true;  // false on a helper thread until a row says its number
    std::size_t column = 0;  // 0-based
    std::size_t next_column = 0;
    std::size_t style = 0;
    CellType type = CellType::number;

    bool between_rows() const {
        return in_sheet_data && !in_row && !in_cell && !in_value && !in_inline && phonetic_depth == 0;
    }
};

// A run of rows whose first row does not say its number, read away from the rows before it.
class RowNumberUnknown : public std::exception {};

// Reads the worksheet's rows and cells and tells `Sink` what each one holds, in document
// order; the sink keeps it (GridBuilder) or notes it for later (CellEventLog).
template <typename Sink>
class CellReader : public XmlHandler {
public:
    CellReader(const WorksheetContext& context, Sink& sink, ReaderState state = {})
        : ctx_(context), sink_(sink), st_(state) {
        value_.reserve(256);
    }

    const ReaderState& state() const { return st_; }
    // Goes on from where a reader of the following bytes stopped.
    void continue_from(const ReaderState& after) {
        const std::size_t row = st_.row;
        st_ = after;
        if (!after.row_known) st_.row = row;
        st_.row_known = true;
    }

    void start_element(std::string_view name, std::span<const XmlAttribute> attrs) override {
        // Cells and values come first: a million rows hold tens of millions of them.
        if (st_.in_sheet_data && name.size() == 1) {
            if (name[0] == 'c') return start_cell(attrs);
            if (name[0] == 'v') {
                if (st_.in_cell) st_.in_value = st_.has_value = true;
                return;
            }
            if (name[0] == 't' && st_.in_inline && st_.phonetic_depth == 0) st_.in_value = true;
            return;
        }
        if (name == "sheetData") {
            st_.in_sheet_data = true;
        } else if (!st_.in_sheet_data) {
            return;
        } else if (name == "row") {
            start_row(attrs);
        } else if (name == "is" && st_.in_cell) {
            st_.in_inline = true;
            st_.has_value = true;
        } else if (name == "rPh") {
            ++st_.phonetic_depth;
        }
    }

    void end_element(std::string_view name) override {
        if (!st_.in_sheet_data) return;
        if (name.size() == 1) {
            if (name[0] == 'v' || name[0] == 't') {
                st_.in_value = false;
            } else if (name[0] == 'c') {
                if (st_.in_cell) end_cell();
                st_.in_cell = false;
            }
            return;
        }
        if (name == "is") {
            st_.in_inline = false;
        } else if (name == "rPh") {
            if (st_.phonetic_depth > 0) --st_.phonetic_depth;
        } else if (name == "row") {
            end_row();
        } else if (name == "sheetData") {
            st_.in_sheet_data = false;
        }
    }

    void text(std::string_view data) override {
        if (st_.in_value) value_.append(data);
    }

private:
    // parse_column, end_shared and end_number, which run for nearly every cell, are forced
    // inline: the reader is in a header for both its sinks, and there the compiler would
    // call them, a tenth more instructions in the reader on a worksheet's cells.
    [[noreturn]] void fail(const std::string& why) const { throw CellError(why); }

    std::string where() const {
        std::string ref;
        std::size_t c = st_.column + 1;
        while (c > 0) {
            ref.insert(ref.begin(), static_cast<char>('A' + (c - 1) % 26));
            c = (c - 1) / 26;
        }
        return "la celda " + ref + std::to_string(st_.row);
    }

    void start_row(std::span<const XmlAttribute> attrs) {
        const std::string_view r = attribute(attrs, "r");
        if (r.empty() && !st_.row_known) throw RowNumberUnknown();
        std::size_t row = st_.row + 1;
        if (!r.empty() && !parse_unsigned(r, row)) fail("número de fila no válido " + cita(r));
        if (row == 0 || row > kMaxRows) {
            fail("la fila " + std::to_string(row) + " está fuera de los límites de una hoja de Excel");
        }
        st_.row = row;
        st_.row_known = true;
        st_.next_column = 0;
        st_.in_row = true;
        sink_.row_started(row);
    }

    void end_row() {
        if (!st_.in_row) return;
        st_.in_row = false;
        sink_.row_ended();
    }

    void start_cell(std::span<const XmlAttribute> attrs) {
        if (!st_.in_row) start_row({});  // a cell outside a row element: treat as the next row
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
        st_.column = ref.empty() ? st_.next_column : parse_column(ref);
        if (st_.column >= kMaxColumns) fail(where() + " está más allá de la columna XFD");
        st_.next_column = st_.column + 1;
        sink_.widen(st_.column);
        st_.type = cell_type(t);
        st_.style = 0;
        if (!s.empty() && !parse_unsigned(s, st_.style)) st_.style = 0;
        value_.clear();
        st_.has_value = false;
        st_.in_cell = true;
        st_.in_value = false;
        st_.in_inline = false;
        st_.phonetic_depth = 0;
    }

    [[gnu::always_inline]] std::size_t parse_column(std::string_view ref) const {
        const auto is_letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
        std::size_t column = 0;
        std::size_t i = 0;
        for (; i < ref.size() && is_letter(ref[i]); ++i) {
            if (column <= kMaxColumns) column = column * 26 + static_cast<std::size_t>((ref[i] | 0x20) - 'a' + 1);
        }
        const bool digits_only = std::all_of(ref.begin() + static_cast<std::ptrdiff_t>(i), ref.end(),
                                             [](char c) { return c >= '0' && c <= '9'; });
        if (i == 0 || !digits_only) {
            fail("referencia de celda no válida " + cita(ref) + " en la fila " +
                 std::to_string(st_.row));
        }
        return column - 1;  // beyond XFD when too large; the caller refuses it
    }

    void end_cell() {
        switch (st_.type) {
            case CellType::shared: return end_shared();
            case CellType::inline_string:
            case CellType::formula_string: return end_text();
            case CellType::boolean:
                if (value_.empty()) return sink_.blank(st_.column);
                return sink_.value(st_.column, ValorCelda::booleano(value_ != "0" && value_ != "false"));
            case CellType::error: return sink_.error(st_.column, value_);
            case CellType::date: return end_date();
            case CellType::number: return end_number();
        }
    }

    [[gnu::always_inline]] void end_shared() {
        if (!st_.has_value) return sink_.blank(st_.column);
        std::size_t index = 0;
        if (!parse_unsigned(std::string_view(value_), index) ||
            index >= ctx_.shared_strings.size()) {
            fail(where() + " usa el texto compartido " + cita(value_) + ", que no existe");
        }
        const auto& sst = ctx_.shared_strings;
        if (sst.is_blank(index)) return sink_.blank(st_.column);
        if (st_.row > 1 && sst.is_missing(index)) return sink_.missing(st_.column);
        sink_.shared_text(st_.column, ctx_.count_only ? 0 : sst.id(index));
    }

    void end_text() {
        decodificar_escapes(value_);
        if (value_.empty()) return sink_.blank(st_.column);
        if (st_.row > 1 && es_texto_faltante(value_)) return sink_.missing(st_.column);
        sink_.new_text(st_.column, value_);
    }

    void end_date() {
        if (value_.empty()) return sink_.blank(st_.column);
        if (const auto fecha = fecha_iso(value_)) return sink_.value(st_.column, ValorCelda::fecha(*fecha));
        end_text();  // not an ISO date: keep what the writer stored as text
    }

    [[gnu::always_inline]] void end_number() {
        if (value_.empty()) return sink_.blank(st_.column);  // a formula never calculated
        // A count refuses what a read refuses, but keeps no value: most numbers are checked
        // without being parsed.
        if (ctx_.count_only && decimal_corto(value_)) return sink_.value(st_.column, ValorCelda::real(0));
        double x = 0;
        const char* first = value_.data();
        const char* last = first + value_.size();
        const auto [ptr, ec] = std::from_chars(first, last, x);
        if (ec != std::errc() || ptr != last || !std::isfinite(x)) {
            fail(where() + " tiene un número no válido " + cita(value_));
        }
        if (ctx_.date_formats.is_date(st_.style)) {
            if (const auto fecha = fecha_de_serial(x, ctx_.date1904)) {
                return sink_.value(st_.column, ValorCelda::fecha(*fecha));
            }
        }
        sink_.value(st_.column, ValorCelda::real(x));
    }

    const WorksheetContext& ctx_;
    Sink& sink_;
    ReaderState st_;
    std::string value_;
};

}  // namespace kestravo
