#include "sheet/part_reader.h"

#include "sheet/fallo.h"
#include "sheet/fast_xml_tokenizer.h"

namespace kestravo {

namespace {

template <typename Tokenizer>
void tokenize_part(const ZipPackage& package, std::string_view part, std::size_t chunk_size,
                   XmlHandler& handler) {
    Tokenizer tokenizer(handler);
    package.read_part(part, chunk_size, [&](const char* data, std::size_t size) {
        tokenizer.feed(data, size, false);
    });
    tokenizer.feed(nullptr, 0, true);
}

}  // namespace

void parse_part(const ZipPackage& package, std::string_view part, std::size_t chunk_size,
                XmlHandler& handler, const std::string& shown_path) {
    try {
        try {
            tokenize_part<FastXmlTokenizer>(package, part, chunk_size, handler);
        } catch (const XmlEncodingError&) {
            // Raised before the handler saw any event: expat decodes the other encodings.
            tokenize_part<XmlTokenizer>(package, part, chunk_size, handler);
        }
    } catch (const XmlError& e) {
        throw Fallo(TipoFallo::error_lectura, "La parte '" + std::string(part) + "' del libro '" +
                                                  shown_path + "' está dañada: " + e.what() + ".");
    }
}

}  // namespace kestravo
