#pragma once

// The purpose-built tokenizer the workbook's parts are read with. It is made of the layers
// beside it, lowest first: xml_bytes.h (how its loops look at bytes), xml_scanner.h (the
// state they share, names, references), xml_markup.h (declaration, comments, instructions,
// CDATA) and xml_elements.h (tags and attributes); its own file reads the content and
// keeps the token a piece cuts.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "sheet/xml/xml_handler.h"

namespace kestravo {

// A part that is not in UTF-8: it starts with a UTF-16 byte order or with two bytes one of
// which is zero, or its XML declaration names another encoding. Always raised before the
// first handler call, so the caller can parse the same part again with XmlTokenizer,
// which decodes the other encodings expat knows.
class XmlEncodingError : public XmlError {
public:
    using XmlError::XmlError;
};

// Streaming tokenizer for workbook parts, several times faster than XmlTokenizer and
// giving the same events for every UTF-8 document: names and attributes as expat gives
// them without namespace processing (prefixes stripped, xmlns attributes passed as any
// other), text decoded, CDATA as text, comments and processing instructions skipped.
// Document type declarations are refused with XmlTokenizer's message.
//
// Only the token cut by the end of a piece is kept between calls; everything else is read
// in place, so the events' views point into the piece or into scratch buffers and last
// only for the call.
class FastXmlTokenizer {
public:
    explicit FastXmlTokenizer(XmlHandler& handler);
    ~FastXmlTokenizer();
    FastXmlTokenizer(const FastXmlTokenizer&) = delete;
    FastXmlTokenizer& operator=(const FastXmlTokenizer&) = delete;

    // Feeds the next piece of the document; `last` marks its end. Throws XmlError (or
    // XmlEncodingError), or the handler's exception unchanged; after either, the tokenizer
    // can only be destroyed.
    void feed(const char* data, std::size_t size, bool last);

    // For reading runs of a document on other threads. At rest: inside the root element
    // with no token cut and no comment, instruction or CDATA section open.
    bool at_rest() const;
    // The qualified names of the open elements, outermost first.
    std::vector<std::string> open_elements() const;
    // A tokenizer that goes on at rest inside the elements `open`, as if it had read them,
    // at line 1, column 0, without reporting them.
    FastXmlTokenizer(XmlHandler& handler, std::span<const std::string> open);

    // How far the tokenizer has read, from line 1, column 0: lines begun, and the column
    // reached on the last one.
    struct Progress {
        std::uint64_t lines = 0;
        std::uint64_t column = 0;
    };
    Progress progress() const;
    // Moves the position past bytes another tokenizer read from this one's point of rest
    // (ending at rest, after no CR), so later errors are placed where they are.
    void skip(Progress other);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kestravo
