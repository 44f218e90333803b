#pragma once

#include <cstddef>
#include <memory>

#include "sheet/xml/xml_handler.h"

namespace kestravo {

// Streaming tokenizer over expat, for the parts not in UTF-8 and as the measure of the fast
// one. Document type declarations are refused outright.
class XmlTokenizer {
public:
    explicit XmlTokenizer(XmlHandler& handler);
    ~XmlTokenizer();
    XmlTokenizer(const XmlTokenizer&) = delete;
    XmlTokenizer& operator=(const XmlTokenizer&) = delete;

    // Feeds the next piece of the document; `last` marks its end. Throws XmlError, or the
    // handler's exception.
    void feed(const char* data, std::size_t size, bool last);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kestravo
