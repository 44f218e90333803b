#pragma once

// The fast tokenizer's lowest layer: the handler, where in the document the next byte
// stands, the scratch buffer decoded texts go to, failures placed at their line and
// column, and the reading of names, references and single characters.

#include <cstdint>
#include <string>
#include <string_view>

#include "sheet/xml/xml_bytes.h"
#include "sheet/xml/xml_handler.h"

namespace kestravo::fast_xml {

// Line and column of the next byte, kept only to describe errors. Lines end at LF, CR or
// CR LF, as expat counts them; columns count characters.
struct Position {
    std::uint64_t line = 1;
    std::uint64_t column = 0;
    bool after_cr = false;

    // Moves past the bytes [p, e).
    void advance(const char* p, const char* e);
};

// Where in the document the next byte is. `start` covers the byte order checks and
// `declaration` the one place where an XML declaration may stand.
enum class Place { start, declaration, prolog, content, epilog };
// A construct whose body is read piece by piece instead of being kept whole.
enum class Body { none, comment, instruction, cdata };

struct XmlScanner {
    explicit XmlScanner(XmlHandler& h) : handler(h) {}

    XmlHandler& handler;
    Place place = Place::start;
    Body body = Body::none;
    std::string scratch;                 // decoded text or attribute values
    Position consumed;                   // position of the first byte not yet consumed
    const char* buffer_begin = nullptr;  // the byte at `consumed` in the buffer being read

    // An XmlError for the byte at `at` of the buffer being read, with its line and column.
    [[noreturn, gnu::cold, gnu::noinline]] void fail(const char* at, std::string_view reason) const;
    // The token at `at` that the end of the document cuts.
    [[noreturn, gnu::cold]] void fail_unterminated(const char* at, const char* e) const;
    // A byte the loops stopped at that XML refuses; `sequence` as utf8_sequence gave it.
    [[noreturn, gnu::cold]] void fail_character(const char* at, int sequence) const;

    // The end of the name at `p`; nullptr when `e` may cut it. Every place a name stands
    // wants an ASCII byte after it, so a non-ASCII character that cannot be in a name is
    // an error here.
    const char* read_name(const char* const start, const char* e) const {
        const char* p = start;
        if (p != e && in(p, name_start)) {
            ++p;
            while (p != e && in(p, name_char)) ++p;
            if (p != e && byte(p) < 0x80) return p;
        }
        return read_name_slowly(start, e);
    }

    // A character or entity reference at `p` ('&'), decoded onto `out`; nullptr when it
    // is cut by `e`.
    const char* read_reference(const char* p, const char* e, std::string& out);
    // A character the fast loops stopped at that is neither markup nor a line end: a UTF-8
    // sequence, or a byte XML refuses.
    const char* skip_character(const char* p, const char* e) const;

private:
    [[gnu::noinline]] const char* read_name_slowly(const char* p, const char* e) const;
    const char* non_ascii_name_character(const char* p, const char* e, bool first) const;
};

}  // namespace kestravo::fast_xml
