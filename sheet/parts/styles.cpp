/*
 * Works out which cell styles show dates. The handler collects custom format codes by id and the
 * format id of each cell style; once the part is read, each id is resolved to a yes or no, by
 * scanning its custom code or, without one, by the predefined ranges. The result is indexed by a
 * cell's style number.
 */
#include "sheet/parts/styles.h"

#include <charconv>
#include <unordered_map>

#include "sheet/parts/part_reader.h"

namespace kestravo {

namespace {

// These are the built-in date and time formats, which files use by id alone without giving a code.
bool es_fecha_predefinida(long id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47); }

bool es_corchete_de_tiempo(std::string_view dentro) {
    // [h], [hh], [m], [mm], [s], [ss]: elapsed time
    if (dentro.empty()) return false;
    // Setting bit 0x20 lowercases an ASCII letter, so [H] and [h] are treated alike.
    const char c = static_cast<char>(dentro.front() | 0x20);
    if (c != 'h' && c != 'm' && c != 's') return false;
    for (char d : dentro) {
        // The whole bracket must repeat one letter: [hh] passes, while the colour [Magenta] starts
        // with m but fails at its second letter.
        if ((d | 0x20) != c) return false;
    }
    return true;
}

long parse_id(std::string_view text) {
    long id = -1;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    // The number must use up the whole text: "14x" and an empty text give -1, which lies outside
    // the predefined ranges.
    if (ec != std::errc() || ptr != text.data() + text.size()) return -1;
    return id;
}

class StylesHandler : public XmlHandler {
public:
    std::unordered_map<long, std::string> custom_codes;
    std::vector<long> cell_format_ids;

    void start_element(std::string_view name, std::span<const XmlAttribute> attrs) override {
        if (name == "numFmts") {
            in_num_fmts_ = true;
        } else if (name == "numFmt" && in_num_fmts_) {
            custom_codes[parse_id(attribute(attrs, "numFmtId"))] =
                std::string(attribute(attrs, "formatCode"));
        } else if (name == "cellXfs") {
            in_cell_xfs_ = true;
        } else if (name == "xf" && in_cell_xfs_) {
            // One entry per xf, even with an unreadable id, keeps positions equal to cell style
            // numbers. Without the attribute the id is 0, which is not a predefined date.
            cell_format_ids.push_back(has_attribute(attrs, "numFmtId")
                                          ? parse_id(attribute(attrs, "numFmtId"))
                                          : 0);
        }
    }
    void end_element(std::string_view name) override {
        if (name == "cellXfs") in_cell_xfs_ = false;
        if (name == "numFmts") in_num_fmts_ = false;
    }
    void text(std::string_view) override {}

private:
    // Named styles elsewhere in the part also use xf; counting those would shift every cell style.
    bool in_cell_xfs_ = false;
    bool in_num_fmts_ = false;  // differential formats elsewhere carry numFmt too
};

}  // namespace

bool es_formato_fecha(std::string_view codigo) {
    bool en_comillas = false;
    for (std::size_t i = 0; i < codigo.size(); ++i) {
        const char c = codigo[i];
        if (en_comillas) {
            if (c == '"') en_comillas = false;
            continue;
        }
        switch (c) {
            case '"': en_comillas = true; break;
            case ';': return false;  // only the first section decides
            case '\\':
            case '_':
            // The extra step skips the paired character, so the d in "\d" is not taken for a day.
            case '*': ++i; break;  // escaped character, space-width or fill character
            case '[': {
                const auto fin = codigo.find(']', i + 1);
                if (fin == std::string_view::npos) return false;
                if (es_corchete_de_tiempo(codigo.substr(i + 1, fin - i - 1))) return true;
                // Other brackets are jumped over whole: in "[Red]0" the d belongs to a colour, and
                // the code is no date.
                i = fin;
                break;
            }
            default:
                switch (c | 0x20) {
                    case 'd':
                    case 'm':
                    case 'y':
                    case 'h':
                    case 's': return true;
                    default: break;
                }
        }
    }
    return false;
}

DateFormats DateFormats::read(const ZipPackage& package, const std::string* part,
                              std::size_t chunk_size, const std::string& shown_path) {
    DateFormats formats;
    if (part == nullptr || !package.has_part(*part)) return formats;
    StylesHandler styles;
    parse_part(package, *part, chunk_size, styles, shown_path);
    formats.date_styles_.reserve(styles.cell_format_ids.size());
    for (long id : styles.cell_format_ids) {
        // A custom code wins over the predefined meaning of the same id. Looking up only after
        // parsing makes the order of the sections irrelevant.
        const auto custom = styles.custom_codes.find(id);
        formats.date_styles_.push_back(custom != styles.custom_codes.end()
                                           ? es_formato_fecha(custom->second)
                                           : es_fecha_predefinida(id));
    }
    return formats;
}

}  // namespace kestravo
