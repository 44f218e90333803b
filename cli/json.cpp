#include "cli/json.h"

#include <array>

namespace kestravo::cli {

void escribir_json(std::ostream& out, std::string_view texto) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.put('"');
    for (const char c : texto) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out << "\\\""; break;
            case '\\': out << "\\\\"; break;
            case '\n': out << "\\n"; break;
            case '\r': out << "\\r"; break;
            case '\t': out << "\\t"; break;
            default:
                if (u < 0x20) {
                    out << "\\u00" << kHex[u >> 4] << kHex[u & 0xF];
                } else {
                    out.put(c);
                }
        }
    }
    out.put('"');
}

}  // namespace kestravo::cli
