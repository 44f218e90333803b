/*
 * Produces workbook files for tests by two routes. write_workbook has libxlsxwriter make a file
 * from typed cells, while XlsxBuilder composes the XML of each package part itself, which leaves
 * room for unusual or malformed content. The builder's setters only store state and return the
 * builder for chaining; parts() turns that state into a map from part name to bytes, and write()
 * passes the map to write_zip, which packs it with libzip. The small XML helpers produce the sheet
 * data that the setters take.
 */
#include "support/xlsx_builder.h"

#include <xlsxwriter.h>
#include <zip.h>

#include <memory>
#include <stdexcept>

namespace kestravo::test {

namespace {

constexpr std::string_view kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr std::string_view kRelNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
constexpr std::string_view kRelTypes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr std::string_view kXmlDecl =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// Targets are relative to the folder of workbook.xml unless they begin with a slash:
// `worksheets/sheet1.xml` gives `xl/worksheets/sheet1.xml`, and `/otra/h.xml` gives `otra/h.xml`,
// as zip entry names carry no leading slash. Segments such as `..` are not resolved.
std::string part_name_of(const std::string& target) {
    return !target.empty() && target.front() == '/' ? target.substr(1) : "xl/" + target;
}

void check_lxw(lxw_error error, const char* what) {
    if (error != LXW_NO_ERROR) {
        throw std::runtime_error(std::string(what) + ": " + lxw_strerror(error));
    }
}

// An empty `ref` leaves out the r attribute, giving a cell that does not state its position.
// `attrs` is appended as it is, so it must bring its own leading space.
std::string cell_open(std::string_view ref, std::string_view attrs) {
    std::string xml = "<c";
    if (!ref.empty()) xml += " r=\"" + std::string(ref) + "\"";
    xml += attrs;
    xml += ">";
    return xml;
}

}  // namespace

// ---------------------------------------------------------------------------------------

void write_workbook(const std::filesystem::path& path, const std::vector<std::vector<Cell>>& rows) {
    lxw_workbook* book = workbook_new(path.string().c_str());
    if (!book) throw std::runtime_error("no se pudo crear " + path.string());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Hoja1");

    // Cells with the same code share one format object, which belongs to the workbook. An empty
    // code gives null, meaning default formatting.
    std::map<std::string, lxw_format*> formats;
    auto format_for = [&](const std::string& code) -> lxw_format* {
        if (code.empty()) return nullptr;
        // Inserting null first makes one lookup serve both cases; the format is created only when
        // the code is new.
        auto [it, added] = formats.emplace(code, nullptr);
        if (added) {
            it->second = workbook_add_format(book);
            format_set_num_format(it->second, code.c_str());
        }
        return it->second;
    };

    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const Cell& cell = rows[r][c];
            const auto row = static_cast<lxw_row_t>(r);
            const auto col = static_cast<lxw_col_t>(c);
            lxw_format* format = format_for(cell.num_format);
            switch (cell.kind) {
                case Cell::Kind::none:
                    // Without a format nothing is written, so the cell is absent from the file;
                    // with one, it is present but blank.
                    if (format) check_lxw(worksheet_write_blank(sheet, row, col, format), "blank");
                    break;
                case Cell::Kind::text:
                    check_lxw(worksheet_write_string(sheet, row, col, cell.text.c_str(), format),
                              "string");
                    break;
                case Cell::Kind::number:
                    check_lxw(worksheet_write_number(sheet, row, col, cell.number, format),
                              "number");
                    break;
                case Cell::Kind::boolean:
                    check_lxw(worksheet_write_boolean(sheet, row, col, cell.boolean, format),
                              "boolean");
                    break;
            }
        }
    }
    // The earlier calls only gather cells; the file is put together here, so its write errors
    // appear at this point.
    check_lxw(workbook_close(book), "workbook_close");
}

// ---------------------------------------------------------------------------------------

std::string xml_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Each input character is looked at once, so the ampersands added here are not escaped again:
    // `a<b&c` becomes `a&lt;b&amp;c`.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\'': out += "&apos;"; break;
            default: out += c;
        }
    }
    return out;
}

// `sheet_data` goes in unescaped and unchecked, so a test can supply any markup, even broken.
std::string worksheet_xml(std::string_view sheet_data) {
    std::string xml(kXmlDecl);
    xml += "<worksheet xmlns=\"";
    xml += kMainNs;
    xml += "\" xmlns:r=\"";
    xml += kRelNs;
    xml += "\"><sheetData>";
    xml += sheet_data;
    xml += "</sheetData></worksheet>";
    return xml;
}

std::string row_xml(int r, std::string_view cells) {
    return "<row r=\"" + std::to_string(r) + "\">" + std::string(cells) + "</row>";
}

// The preserve attribute marks leading and trailing spaces as part of the text.
std::string inline_cell(std::string_view ref, std::string_view text) {
    return cell_open(ref, " t=\"inlineStr\"") + "<is><t xml:space=\"preserve\">" +
           xml_escape(text) + "</t></is></c>";
}

// `value` is text and is written literally, so a test controls the exact digits and can even pass
// something that is no number. Style 0 is the default format and is left out.
std::string number_cell(std::string_view ref, std::string_view value, int style) {
    const std::string attrs = style ? " s=\"" + std::to_string(style) + "\"" : "";
    return cell_open(ref, attrs) + "<v>" + std::string(value) + "</v></c>";
}

// `index` counts from 0 in the shared strings and is not checked against that list.
std::string shared_cell(std::string_view ref, int index) {
    return cell_open(ref, " t=\"s\"") + "<v>" + std::to_string(index) + "</v></c>";
}

// ---------------------------------------------------------------------------------------

void write_zip(const std::filesystem::path& path, const std::map<std::string, std::string>& parts,
               bool store) {
    int error = 0;
    // ZIP_TRUNCATE drops the entries of a file already at this path, so nothing from it is mixed
    // in.
    zip_t* archive = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) throw std::runtime_error("zip_open " + path.string());
    for (const auto& [name, bytes] : parts) {
        // The buffers live in `parts` until zip_close has written them.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        // The -1 for a missing source lets a single check below cover both kinds of failure.
        const zip_int64_t index =
            source ? zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            // libzip takes over the source only when the add succeeds, so after a failure it must
            // be freed here. Discarding then drops the archive without writing it.
            if (source) zip_source_free(source);
            zip_discard(archive);
            throw std::runtime_error("zip_file_add " + name);
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index),
                                 store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    // A failed close leaves the archive open, so it still has to be discarded. The reason is
    // copied first because its text belongs to the archive.
    if (zip_close(archive) != 0) {
        const std::string reason = zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error("zip_close " + path.string() + ": " + reason);
    }
}

// ---------------------------------------------------------------------------------------

XlsxBuilder::XlsxBuilder() {
    // Starting with one empty worksheet gives rows() a first sheet to fill and makes a builder
    // with no further calls complete.
    sheets_.push_back(
        {"Hoja1", "worksheets/sheet1.xml", worksheet_xml(""), SheetKind::worksheet, "", ""});
}

XlsxBuilder& XlsxBuilder::rows(std::string sheet_data) {
    // Replaces the XML of the first sheet only, so `sheets_` must not be empty. A later call to
    // sheets() replaces the whole list, including what was set here.
    sheets_.front().xml = worksheet_xml(sheet_data);
    return *this;
}

XlsxBuilder& XlsxBuilder::sheets(std::vector<Sheet> sheets) {
    sheets_ = std::move(sheets);
    return *this;
}

// Each item is later placed inside an `<si>` element unescaped, so it must be markup such as
// `<t>hola</t>`, not bare text.
XlsxBuilder& XlsxBuilder::shared_strings(std::vector<std::string> items) {
    shared_strings_ = std::move(items);
    return *this;
}

// The position in the first list decides the style number: with ids 14 and 165, style 1 uses 14
// and style 2 uses 165. `custom` supplies the codes for ids that need a definition.
XlsxBuilder& XlsxBuilder::cell_formats(std::vector<int> xf_num_fmt_ids,
                                       std::vector<std::pair<int, std::string>> custom) {
    xf_num_fmt_ids_ = std::move(xf_num_fmt_ids);
    custom_formats_ = std::move(custom);
    return *this;
}

XlsxBuilder& XlsxBuilder::date1904(std::string value) {
    date1904_ = std::move(value);
    return *this;
}

XlsxBuilder& XlsxBuilder::part(std::string name, std::string bytes) {
    // part() and without() undo each other for the same name, so the last call wins. The erase
    // must come before `name` is moved from.
    removed_.erase(name);
    extra_parts_[std::move(name)] = std::move(bytes);
    return *this;
}

XlsxBuilder& XlsxBuilder::without(std::string name) {
    extra_parts_.erase(name);
    removed_.insert(std::move(name));
    return *this;
}

std::string XlsxBuilder::content_types() const {
    std::string xml(kXmlDecl);
    xml +=
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
        "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>";
    // Sheets are declared whether or not they have XML, so a declared part may be absent from the
    // package.
    for (const Sheet& s : sheets_) {
        xml += "<Override PartName=\"/" + part_name_of(s.target) +
               "\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml." +
               (s.kind == SheetKind::worksheet ? "worksheet" : "chartsheet") + "+xml\"/>";
    }
    if (shared_strings_) {
        xml +=
            "<Override PartName=\"/xl/sharedStrings.xml\" ContentType=\"application/"
            "vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml\"/>";
    }
    xml += "</Types>";
    return xml;
}

std::string XlsxBuilder::workbook() const {
    std::string xml(kXmlDecl);
    xml +=
        "<workbook xmlns=\"" + std::string(kMainNs) + "\" xmlns:r=\"" + std::string(kRelNs) + "\">";
    // An unset value omits the element altogether; a set one is written as given, so a test can
    // try different spellings.
    if (date1904_) xml += "<workbookPr date1904=\"" + *date1904_ + "\"/>";
    xml += "<bookViews><workbookView/></bookViews><sheets>";
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        const Sheet& s = sheets_[i];
        // workbook_rels() must derive the same id, or the sheet would point to no relationship:
        // the third sheet without its own `rel_id` gets rId3 in both places.
        const std::string id = s.rel_id.empty() ? "rId" + std::to_string(i + 1) : s.rel_id;
        xml +=
            "<sheet name=\"" + xml_escape(s.name) + "\" sheetId=\"" + std::to_string(i + 1) + "\"";
        if (!s.state.empty()) xml += " state=\"" + s.state + "\"";
        xml += " r:id=\"" + id + "\"/>";
    }
    xml += "</sheets></workbook>";
    return xml;
}

std::string XlsxBuilder::workbook_rels() const {
    std::string xml(kXmlDecl);
    xml += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (std::size_t i = 0; i < sheets_.size(); ++i) {
        const Sheet& s = sheets_[i];
        const std::string id = s.rel_id.empty() ? "rId" + std::to_string(i + 1) : s.rel_id;
        // The target is written just as given, while the zip entry gets the name that
        // part_name_of() derives from it.
        xml += "<Relationship Id=\"" + id + "\" Type=\"" + std::string(kRelTypes) +
               (s.kind == SheetKind::worksheet ? "worksheet" : "chartsheet") + "\" Target=\"" +
               s.target + "\"/>";
    }
    // These worded ids cannot clash with the numbered ones generated for sheets.
    xml += "<Relationship Id=\"rIdStyles\" Type=\"" + std::string(kRelTypes) +
           "styles\" Target=\"styles.xml\"/>";
    if (shared_strings_) {
        xml += "<Relationship Id=\"rIdStrings\" Type=\"" + std::string(kRelTypes) +
               "sharedStrings\" Target=\"sharedStrings.xml\"/>";
    }
    xml += "</Relationships>";
    return xml;
}

std::string XlsxBuilder::styles() const {
    std::string xml(kXmlDecl);
    xml += "<styleSheet xmlns=\"" + std::string(kMainNs) + "\">";
    if (!custom_formats_.empty()) {
        xml += "<numFmts count=\"" + std::to_string(custom_formats_.size()) + "\">";
        for (const auto& [id, code] : custom_formats_) {
            xml += "<numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" +
                   xml_escape(code) + "\"/>";
        }
        xml += "</numFmts>";
    }
    xml +=
        "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/></font></fonts>"
        "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
        "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
        "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border>"
        "</borders>"
        "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/>"
        "</cellStyleXfs>";
    // The extra one counts the default format written first at index 0, which is why the listed
    // ids start at style 1.
    xml += "<cellXfs count=\"" + std::to_string(xf_num_fmt_ids_.size() + 1) + "\">";
    xml += "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
    for (int id : xf_num_fmt_ids_) {
        xml += "<xf numFmtId=\"" + std::to_string(id) +
               "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyNumberFormat=\"1\"/>";
    }
    xml +=
        "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" "
        "builtinId=\"0\"/></cellStyles></styleSheet>";
    return xml;
}

std::map<std::string, std::string> XlsxBuilder::parts() const {
    std::map<std::string, std::string> parts;
    parts["[Content_Types].xml"] = content_types();
    parts["_rels/.rels"] =
        std::string(kXmlDecl) +
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" Type=\"" +
        std::string(kRelTypes) + "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>";
    parts["xl/workbook.xml"] = workbook();
    parts["xl/_rels/workbook.xml.rels"] = workbook_rels();
    parts["xl/styles.xml"] = styles();
    for (const Sheet& s : sheets_) {
        // A sheet with empty XML stays listed in the workbook but gets no part, which gives a
        // package with a dangling reference.
        if (!s.xml.empty()) parts[part_name_of(s.target)] = s.xml;
    }
    // An unset list leaves the part out, whereas an empty list still writes a table with no items.
    if (shared_strings_) {
        std::string xml(kXmlDecl);
        xml += "<sst xmlns=\"" + std::string(kMainNs) + "\" count=\"" +
               std::to_string(shared_strings_->size()) + "\" uniqueCount=\"" +
               std::to_string(shared_strings_->size()) + "\">";
        for (const std::string& item : *shared_strings_) xml += "<si>" + item + "</si>";
        xml += "</sst>";
        parts["xl/sharedStrings.xml"] = xml;
    }
    // Extra parts come after the generated ones so that they can replace them, and removals come
    // last so that they reach generated parts too. Declarations stay: removing `xl/styles.xml`
    // leaves its content type and relationship in place.
    for (const auto& [name, bytes] : extra_parts_) parts[name] = bytes;
    for (const std::string& name : removed_) parts.erase(name);
    return parts;
}

void XlsxBuilder::write(const std::filesystem::path& path) const {
    // The temporary map lives until the call returns, which write_zip needs because libzip reads
    // the bytes only on closing.
    write_zip(path, parts());
}

}  // namespace kestravo::test
