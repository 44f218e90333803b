#pragma once

// The seam between the workbook's readers and the XML tokenizers: readers see local names
// (any namespace prefix removed), attributes and character data, nothing else. Character
// data of one element may arrive in several calls.

#include <cstddef>
#include <span>
#include <stdexcept>
#include <string_view>

namespace kestravo {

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

// The value of attribute `name`, or an empty view when absent.
std::string_view attribute(std::span<const XmlAttribute> attributes, std::string_view name);
bool has_attribute(std::span<const XmlAttribute> attributes, std::string_view name);

// Bounds no workbook part comes near, so a hostile part is refused before it costs
// quadratic time or unbounded memory: elements open at once, and bytes in one tag.
inline constexpr std::size_t kMaxXmlDepth = 1000;
inline constexpr std::size_t kMaxXmlTagBytes = std::size_t{1} << 20;

// Malformed XML, a document type declaration, or a failure raised by the handler's own
// exception (which is rethrown as is, not wrapped).
class XmlError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Why every tokenizer refuses a document type declaration: a workbook part never has one,
// and refusing it means no entity can be expanded.
inline constexpr const char* kDoctypeRefusal =
    "contiene una declaración de tipo de documento (DTD), que un libro de Excel no tiene";

}  // namespace kestravo
