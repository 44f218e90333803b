#include "sheet/part_reader.h"

#include <cstdint>
#include <string>

#include "sheet/fallo.h"
#include "sheet/fast_xml_tokenizer.h"

namespace kestravo {

namespace {

// A comment or processing instruction gives the handler no event, and expat keeps it
// whole until it ends; no workbook part holds one of more than a few kilobytes.
constexpr std::uint64_t kMaxQuietBytes = 16 << 20;  // the refusal below names it
// Below this, pieces go to the tokenizer as they come, so one-byte feeding still cuts
// every ordinary token at every byte.
constexpr std::uint64_t kHoldBackFrom = 1 << 20;

// Passes events on, counting them.
class CountingHandler : public XmlHandler {
public:
    explicit CountingHandler(XmlHandler& inner) : inner_(inner) {}

    void start_element(std::string_view name, std::span<const XmlAttribute> attributes) override {
        ++events;
        inner_.start_element(name, attributes);
    }
    void end_element(std::string_view name) override {
        ++events;
        inner_.end_element(name);
    }
    void text(std::string_view data) override {
        ++events;
        inner_.text(data);
    }

    std::uint64_t events = 0;

private:
    XmlHandler& inner_;
};

template <typename Tokenizer>
void tokenize_part(const ZipPackage& package, std::string_view part, std::size_t chunk_size,
                   XmlHandler& handler) {
    CountingHandler counted(handler);
    Tokenizer tokenizer(counted);
    // expat parses a token cut by the end of a piece again from its start when the next
    // piece comes, so a long tag or comment fed piece by piece costs quadratic time before
    // any bound on it can act. While pieces complete nothing, they are held back until
    // they double what went in since the last event, which makes it linear.
    std::uint64_t quiet = 0;  // bytes fed since the last event
    std::string held;
    const auto feed = [&](const char* data, std::size_t size) {
        const std::uint64_t before = counted.events;
        tokenizer.feed(data, size, false);
        quiet = counted.events == before ? quiet + size : 0;
        if (quiet > kMaxQuietBytes) {
            throw XmlError("tiene un comentario o una etiqueta de más de 16 MiB");
        }
    };
    package.read_part(part, chunk_size, [&](const char* data, std::size_t size) {
        if (quiet < kHoldBackFrom) return feed(data, size);
        held.append(data, size);
        if (held.size() < quiet && quiet + held.size() <= kMaxQuietBytes) return;
        feed(held.data(), held.size());
        held.clear();
    });
    if (!held.empty()) feed(held.data(), held.size());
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
