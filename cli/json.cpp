/*
 * Produces a quoted JSON string in a single pass: `inicio` marks where the pending unescaped run
 * begins, and each byte that needs escaping flushes that run before its escape goes out.
 */
#include "cli/json.h"

namespace kestravo::cli {

void escribir_json(std::ostream& out, std::string_view texto) {
    static constexpr char kHex[] = "0123456789abcdef";
    out.put('"');
    // Plain runs go out whole: a review prints millions of these.
    std::size_t inicio = 0;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && c != '"' && c != '\\') continue;
        out.write(texto.data() + inicio, static_cast<std::streamsize>(i - inicio));
        inicio = i + 1;
        switch (c) {
            case '"': out << "\\\""; break;
            case '\\': out << "\\\\"; break;
            case '\n': out << "\\n"; break;
            case '\r': out << "\\r"; break;
            case '\t': out << "\\t"; break;
            default: out << "\\u00" << kHex[u >> 4] << kHex[u & 0xF];
        }
    }
    out.write(texto.data() + inicio, static_cast<std::streamsize>(texto.size() - inicio));
    out.put('"');
}

}  // namespace kestravo::cli
