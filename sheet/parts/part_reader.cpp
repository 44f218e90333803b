/*
 * Runs a part through the fast tokenizer and, if that refuses the encoding, reads the part again
 * from its start through expat. An XmlError from either run leaves as a Fallo naming the part and
 * the workbook.
 */
#include "sheet/parts/part_reader.h"

#include <string>

#include "sheet/base/fallo.h"
#include "sheet/xml/fast_xml_tokenizer.h"
#include "sheet/xml/xml_tokenizer.h"

namespace kestravo {

namespace {

template <typename Tokenizer>
void tokenize_part(const ZipPackage& package, std::string_view part, std::size_t chunk_size,
                   XmlHandler& handler) {
    // Each attempt gets its own feed, so nothing held back by a first run leaks into the second.
    // finish() must follow the last piece, because the feed may still hold bytes.
    PartFeed<Tokenizer> feed(handler);
    package.read_part(part, chunk_size, [&](const char* data, std::size_t size) { feed.feed(data, size); });
    feed.finish();
}

}  // namespace

void fail_damaged_part(std::string_view part, const std::string& shown_path, const XmlError& e) {
    throw Fallo(TipoFallo::error_lectura, "La parte '" + std::string(part) + "' del libro '" +
                                              shown_path + "' está dañada: " + e.what() + ".");
}

void parse_part(const ZipPackage& package, std::string_view part, std::size_t chunk_size,
                XmlHandler& handler, const std::string& shown_path) {
    try {
        // The nesting matters: an XmlError thrown by the second run, inside the inner catch, is
        // still caught by the outer one.
        try {
            tokenize_part<FastXmlTokenizer>(package, part, chunk_size, handler);
        } catch (const XmlEncodingError&) {
            // Raised before the handler saw any event: expat decodes the other encodings.
            tokenize_part<XmlTokenizer>(package, part, chunk_size, handler);
        }
    } catch (const XmlError& e) {
        fail_damaged_part(part, shown_path, e);
    }
}

}  // namespace kestravo
