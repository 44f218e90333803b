/*
 * Reads the shared strings part into one flag byte per item and, in texts mode, one stored text
 * per item. A cell's index is thus both the position in the flags and the offset from the first
 * id. The handler gathers an item's text across its runs and judges it when the item closes.
 */
#include "sheet/parts/shared_strings.h"

#include "sheet/parts/part_reader.h"
#include "sheet/parts/valores_faltantes.h"
#include "sheet/xml/xml_texto.h"

namespace kestravo {

namespace {

class SharedStringsHandler : public XmlHandler {
public:
    SharedStringsHandler(TextStore& store, SharedStrings::Mode mode,
                         std::vector<std::uint8_t>& flags, std::uint8_t blank, std::uint8_t missing)
        : store_(store), mode_(mode), flags_(flags), blank_(blank), missing_(missing) {}

    void start_element(std::string_view name, std::span<const XmlAttribute>) override {
        if (name == "si") {
            in_item_ = true;
            text_.clear();
        } else if (name == "rPh") {
            // A phonetic run has its own "t" elements; while the depth is above zero they do not
            // open text.
            ++phonetic_depth_;
        } else if (name == "t" && in_item_ && phonetic_depth_ == 0) {
            in_text_ = true;
        }
    }

    void end_element(std::string_view name) override {
        if (name == "t") {
            in_text_ = false;
        } else if (name == "rPh") {
            if (phonetic_depth_ > 0) --phonetic_depth_;
        } else if (name == "si") {
            // Escapes are decoded on the joined text and before the tests, so the flags describe
            // the final text. An empty text gets both flags, as "" is also a missing-value text.
            decodificar_escapes(text_);
            std::uint8_t f = 0;
            if (text_.empty()) f |= blank_;
            if (es_texto_faltante(text_)) f |= missing_;
            // Every item adds a flag, and in texts mode blank ones are stored too; skipping one
            // would shift the index of all that follow.
            flags_.push_back(f);
            if (mode_ == SharedStrings::Mode::texts) store_.agregar(text_);
            in_item_ = false;
        }
    }

    void text(std::string_view data) override {
        // Appending joins the pieces: runs "Ho" and "la" give "Hola".
        if (in_text_) text_.append(data);
    }

private:
    TextStore& store_;
    SharedStrings::Mode mode_;
    std::vector<std::uint8_t>& flags_;
    std::uint8_t blank_, missing_;
    bool in_item_ = false;
    bool in_text_ = false;
    int phonetic_depth_ = 0;
    std::string text_;
};

}  // namespace

SharedStrings SharedStrings::read(const ZipPackage& package, const std::string* part,
                                  std::size_t chunk_size, const std::string& shown_path,
                                  TextStore& store, Mode mode) {
    SharedStrings strings;
    // Taken before parsing, while the store holds only earlier texts: with 10 there already, item
    // 2 gets id 12.
    strings.first_id_ = store.cantidad();
    if (part == nullptr || !package.has_part(*part)) return strings;
    SharedStringsHandler handler(store, mode, strings.flags_, kBlank, kMissing);
    parse_part(package, *part, chunk_size, handler, shown_path);
    return strings;
}

}  // namespace kestravo
