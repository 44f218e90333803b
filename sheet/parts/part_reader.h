#pragma once

// Reading one XML part of the package: with the fast tokenizer, or expat for a part not in
// UTF-8, within the bounds every part is fed in.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "sheet/xml/xml_handler.h"
#include "sheet/zip/zip_package.h"

namespace kestravo {

// Streams one XML part of the package through `handler` as it is inflated. Malformed
// XML or a refused declaration becomes an error_lectura Fallo naming the part.
void parse_part(const ZipPackage& package, std::string_view part, std::size_t chunk_size,
                XmlHandler& handler, const std::string& shown_path);

// The Fallo for a part whose XML is malformed or refused.
[[noreturn]] void fail_damaged_part(std::string_view part, const std::string& shown_path,
                                    const XmlError& e);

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

// Feeds a part's pieces to a tokenizer with the bounds every part gets.
//
// expat parses a token cut by the end of a piece again from its start when the next piece
// comes, so a long tag or comment fed piece by piece costs quadratic time before any bound
// on it can act. While pieces complete nothing, they are held back until they double what
// went in since the last event, which makes it linear.
template <typename Tokenizer>
class PartFeed {
public:
    explicit PartFeed(XmlHandler& handler) : counted_(handler), tokenizer_(counted_) {}

    void feed(const char* data, std::size_t size) {
        if (quiet_ < kHoldBackFrom) return pass(data, size);
        held_.append(data, size);
        if (held_.size() < quiet_ && quiet_ + held_.size() <= kMaxQuietBytes) return;
        pass(held_.data(), held_.size());
        held_.clear();
    }
    void finish() {
        if (!held_.empty()) pass(held_.data(), held_.size());
        held_.clear();
        tokenizer_.feed(nullptr, 0, true);
    }

    Tokenizer& tokenizer() { return tokenizer_; }
    // Nothing held back and nothing quiet since the last event: bytes read elsewhere that
    // end with an event leave the feed as it is.
    bool resting() const { return held_.empty() && quiet_ == 0; }

private:
    // A comment or processing instruction gives the handler no event, and expat keeps it
    // whole until it ends; no workbook part holds one of more than a few kilobytes.
    static constexpr std::uint64_t kMaxQuietBytes = 16 << 20;  // the refusal below names it
    // Below this, pieces go to the tokenizer as they come, so one-byte feeding still cuts
    // every ordinary token at every byte.
    static constexpr std::uint64_t kHoldBackFrom = 1 << 20;

    void pass(const char* data, std::size_t size) {
        const std::uint64_t before = counted_.events;
        tokenizer_.feed(data, size, false);
        quiet_ = counted_.events == before ? quiet_ + size : 0;
        if (quiet_ > kMaxQuietBytes) {
            throw XmlError("tiene un comentario o una etiqueta de más de 16 MiB");
        }
    }

    CountingHandler counted_;
    Tokenizer tokenizer_;
    std::uint64_t quiet_ = 0;  // bytes fed since the last event
    std::string held_;
};

}  // namespace kestravo
