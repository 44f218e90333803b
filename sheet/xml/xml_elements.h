#pragma once

// The fast tokenizer's layer over the scanner: start and end tags, an element's name and
// attributes (decoded where they need it, checked for duplicates) reported to the handler,
// and the open elements an end tag must match.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/xml/xml_handler.h"
#include "sheet/xml/xml_scanner.h"

namespace kestravo::fast_xml {

class ElementReader : public XmlScanner {
public:
    explicit ElementReader(XmlHandler& h) : XmlScanner(h) {}

    // The start tag at `p` ('<' and a name), reported with its attributes, and its end too
    // when it is empty; nullptr when `e` cuts it.
    const char* read_start_tag(const char* p, const char* e);
    // The end tag at `p` ("</"), which must close the innermost open element; nullptr when
    // `e` cuts it.
    const char* read_end_tag(const char* p, const char* e);

    // An element taken as open, as if its start tag had been read.
    void push_open(std::string_view name) {
        const std::size_t used = open_used_ + name.size();
        if (open_names_.size() < used) open_names_.resize(2 * used);
        char* to = open_names_.data() + open_used_;
        for (std::size_t i = 0; i < name.size(); ++i) to[i] = name[i];
        open_used_ += name.size();
        open_sizes_.push_back(name.size());
    }
    // The qualified name of the innermost open element; only while one is open.
    std::string_view innermost_open() const {
        const std::size_t size = open_sizes_.back();
        return std::string_view(open_names_.data() + open_used_ - size, size);
    }
    // The qualified names of the open elements, outermost first.
    std::vector<std::string> open_elements() const;

private:
    // Inline, and defined beside read_start_tag, which they serve for every attribute of
    // every tag: a call each would cost a tenth of the tokenizing.
    //
    // One `name = "value"` at `p`, added to `attributes_`.
    inline const char* read_attribute(const char* p, const char* e);
    // The rest of an attribute value that needs decoding, from `q`; the value goes to the
    // scanner's scratch.
    [[gnu::noinline]] const char* read_decoded_value(std::string_view name, const char* value,
                                                     const char* q, const char* e, char quote);
    // Attributes are compared by their qualified names, as expat does without namespace
    // processing: 'a:x' and 'b:x' may stand together.
    inline void check_duplicates(const char* tag);
    [[noreturn, gnu::cold]] void duplicate(const char* tag, std::string_view name) const;

    std::vector<XmlAttribute> attributes_;  // the start tag being reported
    struct Decoded {
        std::size_t attribute;
        std::size_t offset;  // in the scanner's scratch
        std::size_t size;
    };
    std::vector<Decoded> decoded_;  // the values of `attributes_` that are in scratch
    std::vector<std::string_view> sorted_names_;
    std::vector<char> open_names_;  // qualified names of the open elements, end to end
    std::size_t open_used_ = 0;     // of open_names_
    std::vector<std::size_t> open_sizes_;
};

}  // namespace kestravo::fast_xml
