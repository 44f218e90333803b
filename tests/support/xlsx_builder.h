#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kestravo::test {

// ---------------------------------------------------------------------------------------
// Ordinary workbooks, written with libxlsxwriter.

// One cell for write_workbook. A default Cell writes nothing (an absent cell); a Cell with
// only a number format writes a formatted blank cell.
struct Cell {
    enum class Kind { none, text, number, boolean };

    Cell() = default;
    Cell(const char* t) : kind(Kind::text), text(t) {}
    Cell(std::string t) : kind(Kind::text), text(std::move(t)) {}
    Cell(int n) : kind(Kind::number), number(n) {}
    Cell(std::int64_t n) : kind(Kind::number), number(static_cast<double>(n)) {}
    Cell(double x) : kind(Kind::number), number(x) {}
    Cell(bool b) : kind(Kind::boolean), boolean(b) {}

    // A number shown with `format` (an Excel number format code such as "dd/mm/yyyy").
    static Cell formatted(double x, std::string format) {
        Cell c(x);
        c.num_format = std::move(format);
        return c;
    }
    // A cell with a number format and no value.
    static Cell blank_formatted(std::string format) {
        Cell c;
        c.num_format = std::move(format);
        return c;
    }

    Kind kind = Kind::none;
    std::string text;
    double number = 0;
    bool boolean = false;
    std::string num_format;
};

// Writes a workbook whose only worksheet holds `rows` from A1 on, row by row.
void write_workbook(const std::filesystem::path& path, const std::vector<std::vector<Cell>>& rows);

// ---------------------------------------------------------------------------------------
// Packages written part by part, for what a workbook writer cannot produce.

// `text` with &, <, >, " and ' escaped for XML content and attribute values.
std::string xml_escape(std::string_view text);

// A complete worksheet part around the given <sheetData> content.
std::string worksheet_xml(std::string_view sheet_data);

// Small builders of worksheet XML. `ref` is the cell reference ("B2"), or empty for a cell
// written without one.
std::string row_xml(int r, std::string_view cells);
std::string inline_cell(std::string_view ref, std::string_view text);
std::string number_cell(std::string_view ref, std::string_view value, int style = 0);
std::string shared_cell(std::string_view ref, int index);

// Writes a ZIP archive holding `parts` (name -> bytes), Deflate-compressed unless `store`.
void write_zip(const std::filesystem::path& path, const std::map<std::string, std::string>& parts,
               bool store = false);

// A workbook package made of the usual parts. By default: content types, package and
// workbook relationships, a workbook with one worksheet "Hoja1" at
// xl/worksheets/sheet1.xml holding no rows, and a style sheet with only the General format.
// A test sets what it is about; parts() composes the rest.
class XlsxBuilder {
public:
    enum class SheetKind { worksheet, chartsheet };

    struct Sheet {
        std::string name;
        // Relationship target: relative to xl/ ("worksheets/sheet1.xml") or absolute
        // from the package root ("/xl/worksheets/sheet1.xml").
        std::string target;
        // The whole part; for a worksheet usually worksheet_xml(...).
        std::string xml;
        SheetKind kind = SheetKind::worksheet;
        std::string state;   // "", "hidden" or "veryHidden"
        std::string rel_id;  // defaults to rId{position + 1}
    };

    XlsxBuilder();

    // The <sheetData> content of the first sheet.
    XlsxBuilder& rows(std::string sheet_data);
    // Replaces the list of sheets, in workbook order.
    XlsxBuilder& sheets(std::vector<Sheet> sheets);
    // A shared-string table; each item is the inner XML of one <si> ("<t>IGV</t>").
    XlsxBuilder& shared_strings(std::vector<std::string> items);
    // Cell formats: style index i + 1 uses number format `xf_num_fmt_ids[i]`; style 0 is
    // General. `custom` defines format codes by id (164 and above, as Excel numbers them).
    XlsxBuilder& cell_formats(std::vector<int> xf_num_fmt_ids,
                              std::vector<std::pair<int, std::string>> custom = {});
    // Sets <workbookPr date1904="...">.
    XlsxBuilder& date1904(std::string value = "1");
    // Adds or replaces one part as given, after the generated ones.
    XlsxBuilder& part(std::string name, std::string bytes);
    // Leaves a part out of the package.
    XlsxBuilder& without(std::string name);

    std::map<std::string, std::string> parts() const;
    void write(const std::filesystem::path& path) const;

private:
    std::string content_types() const;
    std::string workbook() const;
    std::string workbook_rels() const;
    std::string styles() const;

    std::vector<Sheet> sheets_;
    std::optional<std::vector<std::string>> shared_strings_;
    std::vector<int> xf_num_fmt_ids_;
    std::vector<std::pair<int, std::string>> custom_formats_;
    std::optional<std::string> date1904_;
    std::map<std::string, std::string> extra_parts_;
    std::set<std::string> removed_;
};

}  // namespace kestravo::test
