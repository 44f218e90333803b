#include "sheet/xml/fast_xml_tokenizer.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "sheet/xml/xml_bytes.h"
#include "sheet/xml/xml_elements.h"
#include "sheet/xml/xml_markup.h"
#include "sheet/xml/xml_scanner.h"

namespace kestravo {

using namespace fast_xml;

// The reading of the document by where it stands, the content's loop and its character
// data, and the token the end of a piece cuts. The tokenizer's parts are layers of one
// object (scanner, then elements, then this), so that the loops that run over most of a
// part reach the state they share without an indirection.
struct FastXmlTokenizer::Impl : ElementReader {
    explicit Impl(XmlHandler& h) : ElementReader(h) {}

    std::string carry;  // the token cut by the end of the last piece

    // Reads every complete token in [p, e) and reports it. Returns the first byte not
    // consumed; with `final` that is `e`, or an XmlError is thrown.
    const char* parse(const char* p, const char* e, bool final) {
        buffer_begin = p;
        for (;;) {
            if (body != Body::none) {
                p = read_body(*this, p, e, final);
                if (body != Body::none) {
                    if (final) fail_unterminated_body(*this, p);
                    return p;
                }
            }
            if (p == e) return p;
            const char* next = nullptr;
            const Place before = place;
            switch (place) {
                case Place::start: next = read_start(*this, p, e, final); break;
                case Place::declaration: next = read_declaration_place(*this, p, e, final); break;
                case Place::prolog:
                case Place::epilog: next = read_misc(p, e); break;
                case Place::content: next = read_content(p, e, final); break;
            }
            if (next == nullptr) {
                if (final) fail_unterminated(p, e);
                return p;
            }
            if (next == p && place == before && body == Body::none) return p;  // a tail to decide later
            p = next;
        }
    }

    void finish(const char* end) {
        buffer_begin = end;
        if (place == Place::content) {
            fail(end, "el elemento '<" + std::string(innermost_open()) + ">' no se cerró");
        }
        if (place != Place::epilog) fail(end, "no hay ningún elemento");
    }

    const char* read_misc(const char* const entry, const char* e) {
        const char* p = entry;
        while (p != e && in(p, space)) ++p;
        if (p != entry) return p;
        if (*p != '<') {
            fail(p, place == Place::prolog ? "texto antes del elemento raíz"
                                           : "texto después del elemento raíz");
        }
        if (e - p < 2) return nullptr;
        switch (p[1]) {
            case '?': return read_instruction(*this, p, e);
            case '!': return read_bang(*this, p, e, false);
            case '/': fail(p, "etiqueta de cierre sin elemento abierto");
            default:
                if (place == Place::epilog) fail(p, "un segundo elemento raíz");
                return read_start_tag(p, e);
        }
    }

    // Text and markup until the root element closes, a body starts, or the buffer ends.
    // nullptr only when the token at `entry` itself is cut by `e`.
    const char* read_content(const char* const entry, const char* e, bool final) {
        const char* p = entry;
        while (p != e) {
            if (*p != '<') {
                // Most character data is a short value with nothing to decode.
                const char* q = skip_text_run(p, e);
                if (q != e && *q == '<') {
                    handler.text(std::string_view(p, static_cast<std::size_t>(q - p)));
                    p = q;
                } else {
                    p = read_text(p, e, final);
                    if (p == e || *p != '<') return p;
                }
            }
            const char* q = nullptr;
            if (e - p >= 2) {
                switch (p[1]) {
                    case '/': q = read_end_tag(p, e); break;
                    case '?': q = read_instruction(*this, p, e); break;
                    case '!': q = read_bang(*this, p, e, true); break;
                    default: q = read_start_tag(p, e); break;
                }
            }
            if (q == nullptr) return p == entry ? nullptr : p;
            p = q;
            if (place != Place::content || body != Body::none) return p;
        }
        return p;
    }

    // Character data up to the next '<', reported in one call. Stops early, without
    // consuming, at a tail that more bytes will decide: a reference, a CR, ']' or ']]',
    // a UTF-8 sequence.
    const char* read_text(const char* p, const char* e, bool final) {
        const char* const start = p;
        const char* run = p;
        bool decoding = false;
        for (;;) {
            p = skip_text_run(p, e);
            if (p == e || *p == '<') break;
            const Byte c = byte(p);
            if (c >= 0x80) {
                char32_t code_point = 0;
                const int n = utf8_sequence(p, e, code_point);
                if (n > 0) {
                    p += n;
                    continue;
                }
                if (n < 0 && !final) break;
                fail_character(p, n);
            }
            if (c == ']') {
                if (e - p >= 3) {
                    if (p[1] == ']' && p[2] == '>') fail(p, "']]>' en el texto");
                } else if (!final && (e - p == 1 || p[1] == ']')) {
                    break;
                }
                ++p;
                continue;
            }
            if (c != '&' && c != '\r') fail_character(p, 1);
            if (decoding) {
                scratch.append(run, p);
            } else {
                scratch.assign(start, p);
                decoding = true;
            }
            if (c == '&') {
                const char* q = read_reference(p, e, scratch);
                if (q == nullptr) {
                    if (final) fail_unterminated(p, e);
                    run = p;
                    break;
                }
                p = run = q;
                continue;
            }
            if (e - p == 1 && !final) {
                run = p;
                break;
            }
            scratch.push_back('\n');
            p += (e - p >= 2 && p[1] == '\n') ? 2 : 1;
            run = p;
        }
        if (decoding) {
            scratch.append(run, p);
            if (!scratch.empty()) handler.text(scratch);
        } else if (p != start) {
            handler.text(std::string_view(start, static_cast<std::size_t>(p - start)));
        }
        return p;
    }
};

FastXmlTokenizer::FastXmlTokenizer(XmlHandler& handler) : impl_(std::make_unique<Impl>(handler)) {}
FastXmlTokenizer::~FastXmlTokenizer() = default;

FastXmlTokenizer::FastXmlTokenizer(XmlHandler& handler, std::span<const std::string> open)
    : impl_(std::make_unique<Impl>(handler)) {
    impl_->place = open.empty() ? Place::epilog : Place::content;
    for (const std::string& name : open) impl_->push_open(name);
}

bool FastXmlTokenizer::at_rest() const {
    return impl_->place == Place::content && impl_->body == Body::none &&
           impl_->carry.empty();
}

std::vector<std::string> FastXmlTokenizer::open_elements() const {
    return impl_->open_elements();
}

FastXmlTokenizer::Progress FastXmlTokenizer::progress() const {
    return {impl_->consumed.line - 1, impl_->consumed.column};
}

void FastXmlTokenizer::skip(Progress other) {
    fast_xml::Position& at = impl_->consumed;
    if (other.lines > 0) {
        at.line += other.lines;
        at.column = other.column;
    } else {
        at.column += other.column;
    }
    at.after_cr = false;
}

void FastXmlTokenizer::feed(const char* data, std::size_t size, bool last) {
    Impl& s = *impl_;
    const char* p = size == 0 ? "" : data;
    const char* const e = p + size;
    // The token cut last time is finished in `carry`, taking from this piece a prefix that
    // doubles each round, so a long token costs linear time; once the cut token is
    // consumed, reading moves to the piece itself.
    while (!s.carry.empty()) {
        if (s.carry.size() > kMaxXmlTagBytes) s.fail(s.carry.data(), "una etiqueta de más de 1 MiB");
        const std::size_t old = s.carry.size();
        const std::size_t take =
            std::min(static_cast<std::size_t>(e - p), std::max<std::size_t>(old, 64));
        if (take == 0 && !last) return;
        s.carry.append(p, take);
        const bool final = last && take == static_cast<std::size_t>(e - p);
        const char* b = s.carry.data();
        const char* stop = s.parse(b, b + s.carry.size(), final);
        const auto used = static_cast<std::size_t>(stop - b);
        s.consumed.advance(b, stop);
        if (used >= old) {
            p += used - old;
            s.carry.clear();
            break;
        }
        s.carry.erase(0, used);
        p += take;
    }
    const char* stop = s.parse(p, e, last);
    s.consumed.advance(p, stop);
    s.carry.assign(stop, e);
    if (s.carry.size() > kMaxXmlTagBytes) s.fail(s.carry.data(), "una etiqueta de más de 1 MiB");
    if (last) s.finish(e);
}

}  // namespace kestravo
