#include "sheet/xml/xml_handler.h"

namespace kestravo {

std::string_view attribute(std::span<const XmlAttribute> attributes, std::string_view name) {
    for (const XmlAttribute& a : attributes) {
        if (a.name == name) return a.value;
    }
    return {};
}

bool has_attribute(std::span<const XmlAttribute> attributes, std::string_view name) {
    for (const XmlAttribute& a : attributes) {
        if (a.name == name) return true;
    }
    return false;
}

}  // namespace kestravo
