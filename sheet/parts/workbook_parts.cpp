/*
 * Finds the parts a reader needs: the first worksheet, the styles and the shared strings. The
 * workbook part gives the sheets in order, each with a relationship id, and the relationships part
 * maps ids to types and targets; both are parsed in full before they are joined. Targets are then
 * turned into package part names by resolve_target. Styles and shared strings may be absent, but a
 * missing worksheet ends in a Fallo.
 */
#include "sheet/parts/workbook_parts.h"

#include <string_view>
#include <vector>

#include "sheet/base/fallo.h"
#include "sheet/parts/part_reader.h"

namespace kestravo {

namespace {

constexpr std::string_view kWorkbookPart = "xl/workbook.xml";
constexpr std::string_view kWorkbookRels = "xl/_rels/workbook.xml.rels";
// Relative targets start from the directory of the workbook part, so this must agree with
// kWorkbookPart.
constexpr std::string_view kBaseDir = "xl/";

bool ends_with(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

struct Relationship {
    std::string id;
    std::string type;
    std::string target;
    bool external = false;
};

class RelationshipsHandler : public XmlHandler {
public:
    std::vector<Relationship> relationships;

    void start_element(std::string_view name, std::span<const XmlAttribute> attrs) override {
        if (name != "Relationship") return;
        relationships.push_back({std::string(attribute(attrs, "Id")),
                                 std::string(attribute(attrs, "Type")),
                                 std::string(attribute(attrs, "Target")),
                                 attribute(attrs, "TargetMode") == "External"});
    }
    void end_element(std::string_view) override {}
    void text(std::string_view) override {}
};

class WorkbookHandler : public XmlHandler {
public:
    std::vector<std::string> sheet_ids;  // relationship ids in workbook order
    bool date1904 = false;

    void start_element(std::string_view name, std::span<const XmlAttribute> attrs) override {
        if (name == "workbookPr") {
            const auto v = attribute(attrs, "date1904");
            // Both spellings of an XML boolean count as true; any other value means the 1900
            // system.
            date1904 = v == "1" || v == "true";
        } else if (name == "sheet") {
            sheet_ids.emplace_back(attribute(attrs, "id"));
        }
    }
    void end_element(std::string_view) override {}
    void text(std::string_view) override {}
};

}  // namespace

std::optional<std::string> resolve_target(std::string_view base_dir, std::string_view target) {
    // A leading slash means the package root, so "/xl/styles.xml" ignores `base_dir`, while
    // "styles.xml" becomes "xl/styles.xml".
    const bool absolute = !target.empty() && (target.front() == '/' || target.front() == '\\');
    const std::string joined = (absolute ? std::string() : std::string(base_dir)) + std::string(target);
    std::vector<std::string> parts;
    // `rest` is a view into `joined`, which must stay unchanged while the loop runs.
    std::string_view rest = joined;
    while (!rest.empty()) {
        const auto slash = rest.find_first_of("/\\");
        const std::string_view piece = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (piece.empty() || piece == ".") continue;
        if (piece == "..") {
            // Climbing above the root is refused: from "xl/", "../a.xml" gives "a.xml", but
            // "../../a.xml" finds nothing left to pop.
            if (parts.empty()) return std::nullopt;
            parts.pop_back();
            continue;
        }
        parts.emplace_back(piece);
    }
    // Nothing remains for a target such as "..", which names the root and not a part.
    if (parts.empty()) return std::nullopt;
    std::string result;
    for (const auto& p : parts) {
        if (!result.empty()) result += '/';
        result += p;
    }
    return result;
}

WorkbookInfo read_workbook(const ZipPackage& package, std::size_t chunk_size,
                           const std::string& shown_path) {
    WorkbookHandler workbook;
    parse_part(package, kWorkbookPart, chunk_size, workbook, shown_path);
    RelationshipsHandler rels;
    parse_part(package, kWorkbookRels, chunk_size, rels, shown_path);

    // Builds the Fallo without throwing it, so each use reads as a throw at the point of failure.
    const auto damaged = [&](const std::string& why) {
        return Fallo(TipoFallo::error_lectura,
                     "El libro '" + shown_path + "' está dañado: " + why + ".");
    };
    // Called only for a relationship that is really used, so external ones of other kinds, such as
    // links, do no harm.
    const auto target_of = [&](const Relationship& r) {
        auto part = r.external ? std::nullopt : resolve_target(kBaseDir, r.target);
        if (!part) throw damaged("la relación '" + r.id + "' apunta fuera del libro");
        return *part;
    };

    WorkbookInfo info;
    info.date1904 = workbook.date1904;
    for (const Relationship& r : rels.relationships) {
        // Only the end of the type is compared, since its leading namespace differs between the
        // transitional and strict forms of the format. The first relationship of a kind wins.
        if (ends_with(r.type, "/styles") && !info.styles) info.styles = target_of(r);
        if (ends_with(r.type, "/sharedStrings") && !info.shared_strings) {
            info.shared_strings = target_of(r);
        }
    }
    for (const std::string& id : workbook.sheet_ids) {
        const Relationship* found = nullptr;
        for (const Relationship& r : rels.relationships) {
            if (r.id == id) {
                found = &r;
                break;
            }
        }
        // A sheet without a relationship stops the read even if a later sheet would be usable,
        // because its kind cannot be known.
        if (found == nullptr) throw damaged("la hoja con relación '" + id + "' no está descrita");
        // Chart, dialog and macro sheets are not worksheets and do not count.
        if (!ends_with(found->type, "/worksheet")) continue;
        // Only the sheet that is chosen has its target resolved; with a chart sheet first and a
        // worksheet second, the second is returned.
        info.first_worksheet = target_of(*found);
        return info;
    }
    // Reached when the workbook lists no sheets or when none of them is a worksheet.
    throw Fallo(TipoFallo::error_lectura,
                "El libro '" + shown_path + "' no tiene ninguna hoja de cálculo.");
}

}  // namespace kestravo
