#include "sheet/part_reader.h"

#include "sheet/fallo.h"

namespace kestravo {

void parse_part(const ZipPackage& package, std::string_view part, std::size_t chunk_size,
                XmlHandler& handler, const std::string& shown_path) {
    XmlTokenizer tokenizer(handler);
    try {
        package.read_part(part, chunk_size, [&](const char* data, std::size_t size) {
            tokenizer.feed(data, size, false);
        });
        tokenizer.feed(nullptr, 0, true);
    } catch (const XmlError& e) {
        throw Fallo(TipoFallo::error_lectura, "La parte '" + std::string(part) + "' del libro '" +
                                                  shown_path + "' está dañada: " + e.what() + ".");
    }
}

}  // namespace kestravo
