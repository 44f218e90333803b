#pragma once

#include <cstddef>
#include <exception>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kestravo {

// The seam between the workbook readers and the XML tokenizer: readers see local names
// (any namespace prefix removed), attributes and character data, nothing else. Character
// data of one element may arrive in several calls.
struct XmlAttribute {
    std::string_view name;
    std::string_view value;
};

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    virtual void start_element(std::string_view name, std::span<const XmlAttribute> attributes) = 0;
    virtual void end_element(std::string_view name) = 0;
    virtual void text(std::string_view data) = 0;
};

// Bounds no workbook part comes near, so a hostile part is refused before it costs
// quadratic time or unbounded memory: elements open at once, and bytes in one tag.
inline constexpr std::size_t kMaxXmlDepth = 1000;
inline constexpr std::size_t kMaxXmlTagBytes = std::size_t{1} << 20;

// The value of attribute `name`, or an empty view when absent.
std::string_view attribute(std::span<const XmlAttribute> attributes, std::string_view name);
bool has_attribute(std::span<const XmlAttribute> attributes, std::string_view name);

// Malformed XML, a document type declaration, or a failure raised by the handler's own
// exception (which is rethrown as is, not wrapped).
class XmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Streaming tokenizer over expat. Document type declarations are refused outright: a
// workbook part never has one, and refusing it means no entity can be expanded.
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
