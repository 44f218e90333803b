#pragma once

#include <cstddef>
#include <memory>

#include "sheet/xml_tokenizer.h"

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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kestravo
