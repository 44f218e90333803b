// Throughput of the two tokenizers on parts as a workbook has them, fed in the pieces the
// package reader inflates (256 KiB), with a handler that does next to nothing.

#include <benchmark/benchmark.h>

#include <cstddef>
#include <string>

#include "sheet/xml/fast_xml_tokenizer.h"
#include "sheet/xml/xml_tokenizer.h"

namespace kestravo {
namespace {

constexpr std::size_t kPiece = 256 * 1024;
// A floor, not an exact size: the builders stop after the first row or entry that reaches it, then
// add the closing tags.
constexpr std::size_t kTarget = 50 * 1024 * 1024;

std::string column_name(int c) {
    std::string name;
    // Letters come out last first, in a base 26 without a zero, hence the shift to a 1-based
    // number: 0 gives A, 25 gives Z, and 26 becomes 27, which yields A, then 1, which yields A
    // again: AA.
    for (++c; c > 0; c = (c - 1) / 26) name.insert(name.begin(), static_cast<char>('A' + (c - 1) % 26));
    return name;
}

// Rows of a purchases register: shared-string cells, styled numbers, a date, a formula.
std::string worksheet() {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<worksheet "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
        "<dimension ref=\"A1:L999999\"/><sheetData>";
    for (int r = 2; xml.size() < kTarget; ++r) {
        const std::string row = std::to_string(r);
        xml += "<row r=\"" + row + "\" spans=\"1:12\" x14ac:dyDescent=\"0.25\">";
        for (int c = 0; c < 12; ++c) {
            const std::string ref = column_name(c) + row;
            // Twelve columns over four kinds give three cells of each kind per row; shared
            // strings, for example, fall in A, E and I.
            switch (c % 4) {
                case 0: xml += "<c r=\"" + ref + "\" s=\"1\" t=\"s\"><v>" + std::to_string(r % 5000) + "</v></c>"; break;
                // Row 2 gives 2 * 37 = 74, written as 74.25.
                case 1: xml += "<c r=\"" + ref + "\" s=\"3\"><v>" + std::to_string(r * 37 % 100000) + ".25</v></c>"; break;
                case 2: xml += "<c r=\"" + ref + "\" s=\"7\"><v>45" + std::to_string(r % 1000) + "</v></c>"; break;
                default: xml += "<c r=\"" + ref + "\"><f>B" + row + "*0.18</f><v>1.5</v></c>"; break;
            }
        }
        xml += "</row>";
    }
    xml += "</sheetData></worksheet>";
    return xml;
}

// A shared-string table: mostly character data, some of it needing decoding.
std::string shared_strings() {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n<sst "
        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (int i = 0; xml.size() < kTarget; ++i) {
        xml += "<si><t>PROVEEDOR NÚMERO " + std::to_string(i) + " S.A.C. — COMPRAS DE INSUMOS</t></si>";
        // One entry in ten is followed by another with an entity and spaces to preserve, so the
        // decoding path runs too.
        if (i % 10 == 0) xml += "<si><t xml:space=\"preserve\">A &amp; B  " + std::to_string(i) + " </t></si>";
    }
    xml += "</sst>";
    return xml;
}

// Adds up the sizes of what it receives: cheap enough to leave the time to the tokenizer, yet
// dependent on every event.
class Counter : public XmlHandler {
public:
    void start_element(std::string_view name, std::span<const XmlAttribute> attributes) override {
        total += name.size() + attributes.size();
    }
    void end_element(std::string_view name) override { total += name.size(); }
    void text(std::string_view data) override { total += data.size(); }
    std::size_t total = 0;
};

// Each pass parses the whole document with a new handler and tokenizer, since the closing `feed`
// ends a document. The pieces are cut by size alone, so a tag or an entity may be split between
// two calls. A document slightly over 50 MiB takes 200 full pieces and a shorter last one.
template <typename Tokenizer>
void run(benchmark::State& state, const std::string& xml) {
    for (auto _ : state) {
        Counter counter;
        Tokenizer tokenizer(counter);
        for (std::size_t at = 0; at < xml.size(); at += kPiece) {
            tokenizer.feed(xml.data() + at, std::min(kPiece, xml.size() - at), false);
        }
        // The end is announced by an empty call of its own, so the loop need not know which piece
        // is the last.
        tokenizer.feed(nullptr, 0, true);
        benchmark::DoNotOptimize(counter.total);
    }
    // Bytes over all passes, from which the library reports throughput, comparable between
    // documents of different sizes.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * xml.size()));
}

template <typename Tokenizer>
void BM_Worksheet(benchmark::State& state) {
    // Static because the library may call this function several times while it settles the number
    // of iterations: the document is built once per tokenizer type, outside the timed loop.
    static const std::string xml = worksheet();
    run<Tokenizer>(state, xml);
}
BENCHMARK(BM_Worksheet<XmlTokenizer>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Worksheet<FastXmlTokenizer>)->Unit(benchmark::kMillisecond);

template <typename Tokenizer>
void BM_SharedStrings(benchmark::State& state) {
    static const std::string xml = shared_strings();
    run<Tokenizer>(state, xml);
}
BENCHMARK(BM_SharedStrings<XmlTokenizer>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SharedStrings<FastXmlTokenizer>)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestravo
