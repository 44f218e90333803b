#include "sheet/xml/fast_xml_tokenizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "sheet/xml/xml_texto.h"

namespace kestravo {

namespace {

using Byte = unsigned char;

Byte byte(const char* p) { return static_cast<Byte>(*p); }

// Byte tables for the loops that run over most of a part. A byte outside a table is not
// necessarily wrong: it stops the fast loop and is looked at on its own.
enum ByteSet : std::uint8_t {
    text_run = 1 << 0,       // character data that needs neither decoding nor a look ahead
    attribute_run = 1 << 1,  // attribute value bytes taken as they are (quotes excluded)
    name_start = 1 << 2,     // ASCII bytes that may start a name
    name_char = 1 << 3,      // ASCII bytes that may continue a name
    space = 1 << 4,          // XML white space
    comment_run = 1 << 5,    // comment bytes that cannot end it
    pi_run = 1 << 6,         // processing-instruction bytes that cannot end it
    cdata_run = 1 << 7,      // CDATA bytes that cannot end it and need no normalising
};

constexpr std::array<std::uint8_t, 256> make_sets() {
    std::array<std::uint8_t, 256> sets{};
    for (int c = 0x20; c < 0x80; ++c) {
        sets[c] |= text_run | attribute_run | comment_run | pi_run | cdata_run;
    }
    for (const char c : {'<', '&', ']'}) sets[static_cast<Byte>(c)] &= ~text_run;
    for (const char c : {'<', '&', '"', '\''}) sets[static_cast<Byte>(c)] &= ~attribute_run;
    sets['-'] &= ~comment_run;
    sets['?'] &= ~pi_run;
    sets[']'] &= ~cdata_run;
    for (const char c : {'\t', '\n'}) sets[static_cast<Byte>(c)] |= text_run | cdata_run;
    for (const char c : {'\t', '\n', '\r'}) {
        sets[static_cast<Byte>(c)] |= comment_run | pi_run | space;
    }
    sets[' '] |= space;
    for (int c = 'A'; c <= 'Z'; ++c) sets[c] |= name_start | name_char;
    for (int c = 'a'; c <= 'z'; ++c) sets[c] |= name_start | name_char;
    for (const char c : {':', '_'}) sets[static_cast<Byte>(c)] |= name_start | name_char;
    for (int c = '0'; c <= '9'; ++c) sets[c] |= name_char;
    for (const char c : {'-', '.'}) sets[static_cast<Byte>(c)] |= name_char;
    return sets;
}

constexpr std::array<std::uint8_t, 256> kSets = make_sets();

bool in(const char* p, ByteSet set) { return (kSets[byte(p)] & set) != 0; }

// Character data and attribute values are looked at sixteen bytes at a time where the
// processor allows: a shared-string table is mostly long texts, which a byte loop walks one
// table lookup per byte. Each wide test stops at exactly the bytes its table leaves out;
// the byte loop then finishes the last few bytes before `e`.
#if defined(__SSE2__)
template <typename Stops>
const char* skip_wide(const char* p, const char* e, Stops stops) {
    while (e - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(stops(v)));
        if (mask != 0) return p + std::countr_zero(mask);
        p += 16;
    }
    return p;
}

__m128i equal(__m128i v, char c) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(c)); }

// Control bytes and, compared as signed, every byte from 0x80 up.
__m128i below_space(__m128i v) { return _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)); }
#endif

const char* skip_text_run(const char* p, const char* e) {
#if defined(__SSE2__)
    p = skip_wide(p, e, [](__m128i v) {
        const __m128i kept = _mm_or_si128(equal(v, '\t'), equal(v, '\n'));
        const __m128i control = _mm_andnot_si128(kept, below_space(v));
        return _mm_or_si128(_mm_or_si128(control, equal(v, '<')), _mm_or_si128(equal(v, '&'), equal(v, ']')));
    });
#endif
    while (p != e && in(p, text_run)) ++p;
    return p;
}

const char* skip_attribute_run(const char* p, const char* e) {
#if defined(__SSE2__)
    p = skip_wide(p, e, [](__m128i v) {
        const __m128i quotes = _mm_or_si128(equal(v, '"'), equal(v, '\''));
        return _mm_or_si128(_mm_or_si128(below_space(v), quotes), _mm_or_si128(equal(v, '<'), equal(v, '&')));
    });
#endif
    while (p != e && in(p, attribute_run)) ++p;
    return p;
}

// Length of the UTF-8 sequence at `p` (a byte >= 0x80) for a character XML allows, 0 when
// it is not one, or -1 when the bytes before `e` are the beginning of one. Overlong forms,
// surrogates, code points past U+10FFFF and U+FFFE/U+FFFF are refused, as expat does.
int utf8_sequence(const char* p, const char* e, char32_t& code_point) {
    const Byte b0 = byte(p);
    int n = 0;
    Byte low = 0x80;
    Byte high = 0xBF;
    if (b0 < 0xC2) return 0;
    if (b0 < 0xE0) {
        n = 2;
    } else if (b0 < 0xF0) {
        n = 3;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 < 0xF5) {
        n = 4;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (e - p < 2) return -1;
    if (byte(p + 1) < low || byte(p + 1) > high) return 0;
    for (int i = 2; i < n; ++i) {
        if (e - p <= i) return -1;
        if ((byte(p + i) & 0xC0) != 0x80) return 0;
    }
    code_point = static_cast<char32_t>(b0 & (0x7F >> n));
    for (int i = 1; i < n; ++i) code_point = (code_point << 6) | (byte(p + i) & 0x3Fu);
    if (code_point == 0xFFFE || code_point == 0xFFFF) return 0;
    return n;
}

// Non-ASCII name characters. Characters past U+FFFF are refused, as expat refuses them.
bool non_ascii_name_start(char32_t c) {
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
           (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
           (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD);
}

bool non_ascii_name_char(char32_t c) {
    return non_ascii_name_start(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) ||
           (c >= 0x203F && c <= 0x2040);
}

bool allowed_code_point(std::uint32_t c) {
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) ||
           (c >= 0xE000 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0x10FFFF);
}

// Names are short: a plain loop beats a call to memchr or memcmp.
std::string_view local_name(std::string_view name) {
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':') return name.substr(i + 1);
    }
    return name;
}

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

enum class Match { no, partial, yes };

// Whether [p, e) starts with `literal`, or could once more bytes arrive.
Match starts_with(const char* p, const char* e, std::string_view literal) {
    const std::size_t n = std::min(literal.size(), static_cast<std::size_t>(e - p));
    if (std::memcmp(p, literal.data(), n) != 0) return Match::no;
    return n == literal.size() ? Match::yes : Match::partial;
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

// Line and column of the next byte, kept only to describe errors. Lines end at LF, CR or
// CR LF, as expat counts them; columns count characters.
struct Position {
    std::uint64_t line = 1;
    std::uint64_t column = 0;
    bool after_cr = false;

    // Both counts run over whole pieces; 8-bit counters over short blocks let the compiler
    // vectorise them without widening every byte to 64 bits.
    template <typename Counted>
    static std::uint64_t count(const char* p, const char* e, Counted counted) {
        std::uint64_t n = 0;
        while (p != e) {
            const auto block = std::min<std::size_t>(static_cast<std::size_t>(e - p), 255);
            unsigned char k = 0;
            for (std::size_t i = 0; i < block; ++i) k = static_cast<unsigned char>(k + counted(byte(p + i)));
            n += k;
            p += block;
        }
        return n;
    }

    static std::uint64_t characters(const char* p, const char* e) {
        return count(p, e, [](Byte b) { return (b & 0xC0) != 0x80; });
    }

    void advance(const char* p, const char* e) {
        if (p == e) return;
        if (after_cr && *p == '\n') ++p;
        after_cr = false;
        if (p == e) return;
        if (std::memchr(p, '\r', static_cast<std::size_t>(e - p)) == nullptr) {
            const std::uint64_t lines = count(p, e, [](Byte b) { return b == '\n'; });
            if (lines == 0) {
                column += characters(p, e);
                return;
            }
            line += lines;
            const char* last = e - 1;
            while (*last != '\n') --last;
            column = characters(last + 1, e);
            return;
        }
        for (; p != e; ++p) {
            if (*p == '\r' || (*p == '\n' && !after_cr)) {
                ++line;
                column = 0;
            } else if (*p != '\n' && (byte(p) & 0xC0) != 0x80) {
                ++column;
            }
            after_cr = *p == '\r';
        }
    }
};

}  // namespace

struct FastXmlTokenizer::Impl {
    // Where in the document the next byte is. `start` covers the byte order checks and
    // `declaration` the one place where an XML declaration may stand.
    enum class Place { start, declaration, prolog, content, epilog };
    // A construct whose body is read piece by piece instead of being kept whole.
    enum class Body { none, comment, instruction, cdata };

    XmlHandler& handler;
    Place place = Place::start;
    Body body = Body::none;
    std::string carry;                     // the token cut by the end of the last piece
    std::string scratch;                   // decoded text or attribute values
    std::vector<XmlAttribute> attributes;  // the start tag being reported
    struct Decoded {
        std::size_t attribute;
        std::size_t offset;  // in scratch
        std::size_t size;
    };
    std::vector<Decoded> decoded;          // the values of `attributes` that are in scratch
    std::vector<std::string_view> sorted_names;
    std::vector<char> open_names;          // qualified names of the open elements, end to end
    std::size_t open_used = 0;             // of open_names
    std::vector<std::size_t> open_sizes;
    Position consumed;                     // position of the first byte not yet consumed
    const char* buffer_begin = nullptr;    // the byte at `consumed` in the buffer being read

    explicit Impl(XmlHandler& h) : handler(h) {}

    [[noreturn, gnu::cold, gnu::noinline]] void fail(const char* at, std::string_view reason) const {
        Position where = consumed;
        where.advance(buffer_begin, at);
        throw XmlError("XML mal formado en la línea " + std::to_string(where.line) + ", columna " +
                       std::to_string(where.column + 1) + " (" + std::string(reason) + ")");
    }

    std::string_view innermost_open() const {
        const std::size_t size = open_sizes.back();
        return std::string_view(open_names.data() + open_used - size, size);
    }

    [[noreturn, gnu::cold]] void fail_unterminated(const char* at, const char* e) const {
        if (e - at >= 3 && starts_with(at, e, "<!--") != Match::no) fail(at, "comentario sin terminar");
        if (e - at >= 3 && starts_with(at, e, "<![CDATA[") != Match::no) {
            fail(at, "sección CDATA sin terminar");
        }
        if (e - at >= 2 && starts_with(at, e, "<?") == Match::yes) {
            fail(at, "instrucción de procesamiento sin terminar");
        }
        if (*at == '<') fail(at, "etiqueta sin terminar");
        if (*at == '&') fail(at, "referencia sin terminar");
        fail(at, "carácter UTF-8 incompleto al final del documento");
    }

    [[noreturn, gnu::cold]] void fail_character(const char* at, int sequence) const {
        if (sequence < 0) fail(at, "carácter UTF-8 incompleto al final del documento");
        if (sequence == 0 && byte(at) >= 0x80) fail(at, "UTF-8 no válido");
        fail(at, "carácter no permitido en XML");
    }

    // Reads every complete token in [p, e) and reports it. Returns the first byte not
    // consumed; with `final` that is `e`, or an XmlError is thrown.
    const char* parse(const char* p, const char* e, bool final) {
        buffer_begin = p;
        for (;;) {
            if (body != Body::none) {
                p = read_body(p, e, final);
                if (body != Body::none) {
                    if (final) fail_unterminated_body(p);
                    return p;
                }
            }
            if (p == e) return p;
            const char* next = nullptr;
            const Place before = place;
            switch (place) {
                case Place::start: next = read_start(p, e, final); break;
                case Place::declaration: next = read_declaration_place(p, e, final); break;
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

    [[noreturn, gnu::cold]] void fail_unterminated_body(const char* at) const {
        switch (body) {
            case Body::comment: fail(at, "comentario sin terminar");
            case Body::instruction: fail(at, "instrucción de procesamiento sin terminar");
            default: fail(at, "sección CDATA sin terminar");
        }
    }

    void finish(const char* end) {
        buffer_begin = end;
        if (place == Place::content) {
            fail(end, "el elemento '<" + std::string(innermost_open()) + ">' no se cerró");
        }
        if (place != Place::epilog) fail(end, "no hay ningún elemento");
    }

    // ---- Before anything: byte orders and the encoding -----------------------------------

    const char* read_start(const char* p, const char* e, bool final) {
        if (e - p < 3 && !final) return nullptr;
        if (e - p >= 2) {
            const Byte b0 = byte(p);
            const Byte b1 = byte(p + 1);
            if ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0xFF && b1 == 0xFE) || b0 == 0 || b1 == 0) {
                throw XmlEncodingError("está en UTF-16 u otra codificación de dos bytes; las "
                                       "partes de un libro de Excel están en UTF-8");
            }
        }
        place = Place::declaration;
        if (starts_with(p, e, "\xEF\xBB\xBF") == Match::yes) return p + 3;
        return p;
    }

    const char* read_declaration_place(const char* p, const char* e, bool final) {
        const Match m = starts_with(p, e, "<?xml");
        if (m == Match::partial && !final) return nullptr;
        if (m == Match::yes) {
            if (e - p == 5) {
                if (final) fail_declaration(p);
                return nullptr;
            }
            if (in(p + 5, space) || p[5] == '?') return read_declaration(p, e);
        }
        place = Place::prolog;
        return p;
    }

    [[noreturn, gnu::cold]] void fail_declaration(const char* at) const {
        fail(at, "declaración XML mal formada");
    }

    // The declaration's pseudo-attributes are read as expat reads them: version first,
    // then optionally encoding and standalone, values of letters, digits, '.', '_', '-'.
    const char* read_declaration(const char* p, const char* e) {
        const char* body_end = nullptr;
        const char* stop = nullptr;
        const char* q = skip_instruction_body(p + 5, e, body_end, stop);
        if (q == nullptr) return nullptr;
        const char* s = p + 5;
        std::string_view name;
        std::string_view value;
        const auto next = [&]() -> bool {
            if (s == body_end) return false;
            if (!in(s, space)) fail_declaration(s);
            while (s != body_end && in(s, space)) ++s;
            if (s == body_end) return false;
            const char* n = s;
            while (s != body_end && *s != '=' && !in(s, space)) {
                if (byte(s) >= 0x80) fail_declaration(s);
                ++s;
            }
            if (s == body_end || s == n) fail_declaration(s);
            name = std::string_view(n, static_cast<std::size_t>(s - n));
            while (s != body_end && in(s, space)) ++s;
            if (s == body_end || *s != '=') fail_declaration(s);
            ++s;
            while (s != body_end && in(s, space)) ++s;
            if (s == body_end || (*s != '"' && *s != '\'')) fail_declaration(s);
            const char quote = *s++;
            const char* v = s;
            for (; s != body_end && *s != quote; ++s) {
                const char c = *s;
                if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_' || c == '-')) {
                    fail_declaration(s);
                }
            }
            if (s == body_end) fail_declaration(s);
            value = std::string_view(v, static_cast<std::size_t>(s - v));
            ++s;
            return true;
        };
        if (!next() || name != "version") fail_declaration(p);
        std::string_view encoding;
        bool more = next();
        if (more && name == "encoding") {
            const char c = value.empty() ? '\0' : value.front();
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) fail_declaration(value.data());
            encoding = value;
            more = next();
        }
        if (more) {
            if (name != "standalone" || (value != "yes" && value != "no")) fail_declaration(name.data());
            while (s != body_end && in(s, space)) ++s;
            if (s != body_end) fail_declaration(s);
        }
        if (!encoding.empty() && !equals_ignoring_case(encoding, "UTF-8")) {
            throw XmlEncodingError("declara la codificación '" + std::string(encoding) +
                                   "'; las partes de un libro de Excel están en UTF-8");
        }
        place = Place::prolog;
        return q;
    }

    // ---- Outside the root element ----------------------------------------------------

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
            case '?': return read_instruction(p, e);
            case '!': return read_bang(p, e, false);
            case '/': fail(p, "etiqueta de cierre sin elemento abierto");
            default:
                if (place == Place::epilog) fail(p, "un segundo elemento raíz");
                return read_start_tag(p, e);
        }
    }

    // ---- Inside the root element -----------------------------------------------------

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
                    case '?': q = read_instruction(p, e); break;
                    case '!': q = read_bang(p, e, true); break;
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

    // A character or entity reference at `p` ('&'), decoded onto `out`; nullptr when it
    // is cut by `e`.
    const char* read_reference(const char* p, const char* e, std::string& out) {
        const char* q = p + 1;
        if (q == e) return nullptr;
        if (*q == '#') {
            ++q;
            if (q == e) return nullptr;
            const bool hex = *q == 'x';
            if (hex) ++q;
            const char* digits = q;
            std::uint32_t value = 0;
            for (;; ++q) {
                if (q == e) return nullptr;
                const char c = *q;
                std::uint32_t digit = 0;
                if (c >= '0' && c <= '9') {
                    digit = static_cast<std::uint32_t>(c - '0');
                } else if (hex && (c | 0x20) >= 'a' && (c | 0x20) <= 'f') {
                    digit = static_cast<std::uint32_t>((c | 0x20) - 'a' + 10);
                } else {
                    break;
                }
                value = value * (hex ? 16 : 10) + digit;
                if (value > 0x10FFFF) fail(p, "referencia a un carácter que no existe");
            }
            if (q == digits || *q != ';') fail(p, "referencia de carácter mal formada");
            if (!allowed_code_point(value)) fail(p, "referencia a un carácter no permitido en XML");
            agregar_utf8(out, static_cast<char32_t>(value));
            return q + 1;
        }
        if (!in(q, name_start) && byte(q) < 0x80) fail(p, "'&' que no inicia una referencia");
        const char* name_end = read_name(q, e);
        if (name_end == nullptr) return nullptr;
        if (*name_end != ';') fail(name_end, "referencia sin ';'");
        const std::string_view name(q, static_cast<std::size_t>(name_end - q));
        if (name == "lt") {
            out.push_back('<');
        } else if (name == "gt") {
            out.push_back('>');
        } else if (name == "amp") {
            out.push_back('&');
        } else if (name == "quot") {
            out.push_back('"');
        } else if (name == "apos") {
            out.push_back('\'');
        } else {
            fail(p, "referencia a la entidad desconocida '&" + std::string(name) + ";'");
        }
        return name_end + 1;
    }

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

    [[gnu::noinline]] const char* read_name_slowly(const char* p, const char* e) const {
        if (p == e) return nullptr;
        if (in(p, name_start)) {
            ++p;
        } else {
            if (byte(p) < 0x80) fail(p, "nombre no válido");
            p = non_ascii_name_character(p, e, true);
            if (p == nullptr) return nullptr;
        }
        for (;;) {
            while (p != e && in(p, name_char)) ++p;
            if (p == e) return nullptr;
            if (byte(p) < 0x80) return p;
            p = non_ascii_name_character(p, e, false);
            if (p == nullptr) return nullptr;
        }
    }

    const char* non_ascii_name_character(const char* p, const char* e, bool first) const {
        char32_t c = 0;
        const int n = utf8_sequence(p, e, c);
        if (n < 0) return nullptr;
        if (n == 0) fail(p, "UTF-8 no válido");
        if (!(first ? non_ascii_name_start(c) : non_ascii_name_char(c))) fail(p, "nombre no válido");
        return p + n;
    }

    const char* read_start_tag(const char* p, const char* e) {
        const char* q = p + 1;
        const char* name_end = read_name(q, e);
        if (name_end == nullptr) return nullptr;
        const std::string_view name(q, static_cast<std::size_t>(name_end - q));
        q = name_end;
        attributes.clear();
        decoded.clear();
        scratch.clear();
        bool empty = false;
        for (;;) {
            const char* gap = q;
            while (q != e && in(q, space)) ++q;
            if (q == e) return nullptr;
            if (*q == '>') {
                ++q;
                break;
            }
            if (*q == '/') {
                if (e - q < 2) return nullptr;
                if (q[1] != '>') fail(q, "'/' sin '>' en una etiqueta");
                q += 2;
                empty = true;
                break;
            }
            if (q == gap) fail(q, "falta un espacio antes del atributo");
            q = read_attribute(q, e);
            if (q == nullptr) return nullptr;
        }
        if (static_cast<std::size_t>(q - p) > kMaxXmlTagBytes) fail(p, "una etiqueta de más de 1 MiB");
        for (const Decoded& d : decoded) {
            attributes[d.attribute].value = std::string_view(scratch.data() + d.offset, d.size);
        }
        check_duplicates(p);
        for (XmlAttribute& a : attributes) a.name = local_name(a.name);
        if (place != Place::content) place = empty ? Place::epilog : Place::content;
        if (!empty && open_sizes.size() >= kMaxXmlDepth) fail(p, "más de 1000 elementos anidados");
        if (!empty) push_open(name);
        handler.start_element(local_name(name), attributes);
        if (empty) handler.end_element(local_name(name));
        return q;
    }

    void push_open(std::string_view name) {
        if (open_names.size() < open_used + name.size()) open_names.resize(2 * (open_used + name.size()));
        char* to = open_names.data() + open_used;
        for (std::size_t i = 0; i < name.size(); ++i) to[i] = name[i];
        open_used += name.size();
        open_sizes.push_back(name.size());
    }

    // One `name = "value"` at `p`, added to `attributes`.
    const char* read_attribute(const char* p, const char* e) {
        const char* name_end = read_name(p, e);
        if (name_end == nullptr) return nullptr;
        const char* q = name_end;
        while (q != e && in(q, space)) ++q;
        if (q == e) return nullptr;
        if (*q != '=') fail(q, "falta '=' tras el nombre del atributo");
        ++q;
        while (q != e && in(q, space)) ++q;
        if (q == e) return nullptr;
        const char quote = *q;
        if (quote != '"' && quote != '\'') fail(q, "falta la comilla del valor del atributo");
        const char* const value = ++q;
        q = skip_attribute_run(q, e);
        if (q == e) return nullptr;
        const std::string_view name(p, static_cast<std::size_t>(name_end - p));
        if (*q == quote) {
            attributes.push_back({name, std::string_view(value, static_cast<std::size_t>(q - value))});
            return q + 1;
        }
        return read_decoded_value(name, value, q, e, quote);
    }

    // The rest of an attribute value that needs decoding, from `q`; the value goes to
    // scratch.
    [[gnu::noinline]] const char* read_decoded_value(std::string_view name, const char* value,
                                                     const char* q, const char* e, char quote) {
        const std::size_t offset = scratch.size();
        const char* run = value;
        for (;;) {
            q = skip_attribute_run(q, e);
            if (q == e) return nullptr;
            const char c = *q;
            if (c == quote) break;
            if (c == '"' || c == '\'') {
                ++q;
                continue;
            }
            if (byte(q) >= 0x80) {
                char32_t code_point = 0;
                const int n = utf8_sequence(q, e, code_point);
                if (n < 0) return nullptr;
                if (n == 0) fail_character(q, n);
                q += n;
                continue;
            }
            if (c == '<') fail(q, "'<' dentro del valor de un atributo");
            scratch.append(run, q);
            if (c == '&') {
                q = read_reference(q, e, scratch);
                if (q == nullptr) return nullptr;
            } else if (c == '\t' || c == '\n') {
                scratch.push_back(' ');
                ++q;
            } else if (c == '\r') {
                if (e - q < 2) return nullptr;
                scratch.push_back(' ');
                q += q[1] == '\n' ? 2 : 1;
            } else {
                fail_character(q, 1);
            }
            run = q;
        }
        scratch.append(run, q);
        decoded.push_back({attributes.size(), offset, scratch.size() - offset});
        attributes.push_back({name, {}});
        return q + 1;
    }

    // Attributes are compared by their qualified names, as expat does without namespace
    // processing: 'a:x' and 'b:x' may stand together.
    void check_duplicates(const char* tag) {
        const std::size_t n = attributes.size();
        if (n < 2) return;
        if (n <= 16) {
            for (std::size_t i = 1; i < n; ++i) {
                for (std::size_t j = 0; j < i; ++j) {
                    if (same_name(attributes[i].name, attributes[j].name)) duplicate(tag, attributes[i].name);
                }
            }
            return;
        }
        sorted_names.clear();
        for (const XmlAttribute& a : attributes) sorted_names.push_back(a.name);
        std::sort(sorted_names.begin(), sorted_names.end());
        const auto same = std::adjacent_find(sorted_names.begin(), sorted_names.end());
        if (same != sorted_names.end()) duplicate(tag, *same);
    }

    [[noreturn, gnu::cold]] void duplicate(const char* tag, std::string_view name) const {
        fail(tag, "atributo duplicado '" + std::string(name) + "'");
    }

    const char* read_end_tag(const char* p, const char* e) {
        const char* q = p + 2;
        const char* name_end = read_name(q, e);
        if (name_end == nullptr) return nullptr;
        const std::string_view name(q, static_cast<std::size_t>(name_end - q));
        q = name_end;
        while (q != e && in(q, space)) ++q;
        if (q == e) return nullptr;
        if (*q != '>') fail(q, "etiqueta de cierre mal formada");
        const std::string_view open = innermost_open();
        if (!same_name(name, open)) {
            fail(p, "la etiqueta de cierre '</" + std::string(name) + ">' no corresponde a '<" +
                        std::string(open) + ">'");
        }
        open_used -= open.size();
        open_sizes.pop_back();
        if (open_sizes.empty()) place = Place::epilog;
        handler.end_element(local_name(name));
        return q + 1;
    }

    // '<!' starts a comment anywhere, a CDATA section in content, and a refused document
    // type declaration.
    const char* read_bang(const char* p, const char* e, bool in_content) {
        const Match comment = starts_with(p, e, "<!--");
        if (comment == Match::yes) {
            body = Body::comment;
            return p + 4;
        }
        const Match cdata = starts_with(p, e, "<![CDATA[");
        if (cdata == Match::yes && in_content) {
            body = Body::cdata;
            return p + 9;
        }
        const Match doctype = starts_with(p, e, "<!DOCTYPE");
        if (doctype == Match::yes) throw XmlError(kDoctypeRefusal);
        if (comment == Match::partial || doctype == Match::partial ||
            (cdata == Match::partial && in_content)) {
            return nullptr;
        }
        fail(p, in_content ? "'<!' que no abre un comentario ni una sección CDATA"
                           : "'<!' que no abre un comentario");
    }

    // '<?target' up to the start of its body; the XML declaration is read elsewhere, so a
    // target 'xml' here is one out of place.
    const char* read_instruction(const char* p, const char* e) {
        const char* q = p + 2;
        const char* name_end = read_name(q, e);
        if (name_end == nullptr) return nullptr;
        const std::string_view target(q, static_cast<std::size_t>(name_end - q));
        if (target == "xml") fail(p, "declaración XML fuera del comienzo del documento");
        if (equals_ignoring_case(target, "xml")) fail(p, "nombre de instrucción reservado");
        if (*name_end == '?') {
            if (e - name_end < 2) return nullptr;
            if (name_end[1] != '>') fail(name_end, "instrucción de procesamiento mal formada");
            return name_end + 2;
        }
        if (!in(name_end, space)) fail(name_end, "instrucción de procesamiento mal formada");
        body = Body::instruction;
        return name_end + 1;
    }

    // Finds the end of an instruction body starting at `p`, checking its characters, and
    // sets `body_end` to its '?>'. When `e` cuts it, returns nullptr and sets `stop` to
    // the first byte that more input must decide.
    const char* skip_instruction_body(const char* p, const char* e, const char*& body_end,
                                      const char*& stop) const {
        for (;;) {
            while (p != e && in(p, pi_run)) ++p;
            stop = p;
            if (p == e) return nullptr;
            if (*p == '?') {
                if (e - p < 2) return nullptr;
                if (p[1] == '>') {
                    body_end = p;
                    return p + 2;
                }
                ++p;
                continue;
            }
            p = skip_character(p, e);
            if (p == nullptr) return nullptr;
        }
    }

    // A character the fast loops stopped at that is neither markup nor a line end: a UTF-8
    // sequence, or a byte XML refuses.
    const char* skip_character(const char* p, const char* e) const {
        if (byte(p) < 0x80) fail_character(p, 1);
        char32_t code_point = 0;
        const int n = utf8_sequence(p, e, code_point);
        if (n < 0) return nullptr;
        if (n == 0) fail_character(p, n);
        return p + n;
    }

    // ---- Bodies read piece by piece ----------------------------------------------------

    const char* read_body(const char* p, const char* e, bool final) {
        switch (body) {
            case Body::comment: return read_comment_body(p, e);
            case Body::instruction: {
                const char* body_end = nullptr;
                const char* stop = nullptr;
                const char* q = skip_instruction_body(p, e, body_end, stop);
                if (q == nullptr) return stop;
                body = Body::none;
                return q;
            }
            case Body::cdata: return read_cdata_body(p, e, final);
            case Body::none: break;
        }
        return p;
    }

    // Returns where the comment ends, or the first byte that more input must decide.
    const char* read_comment_body(const char* p, const char* e) {
        for (;;) {
            while (p != e && in(p, comment_run)) ++p;
            if (p == e) return p;
            if (*p == '-') {
                if (e - p < 2) return p;
                if (p[1] != '-') {
                    ++p;
                    continue;
                }
                if (e - p < 3) return p;
                if (p[2] != '>') fail(p, "'--' dentro de un comentario");
                body = Body::none;
                return p + 3;
            }
            const char* q = skip_character(p, e);
            if (q == nullptr) return p;
            p = q;
        }
    }

    const char* read_cdata_body(const char* p, const char* e, bool final) {
        const char* const start = p;
        const char* run = p;
        bool decoding = false;
        const char* stop = nullptr;
        for (;;) {
            while (p != e && in(p, cdata_run)) ++p;
            if (p == e) break;
            if (*p == ']') {
                if (e - p < 3) {
                    if (!final && (e - p == 1 || p[1] == ']')) break;
                    ++p;
                    continue;
                }
                if (p[1] == ']' && p[2] == '>') {
                    stop = p + 3;
                    body = Body::none;
                    break;
                }
                ++p;
                continue;
            }
            if (*p == '\r') {
                if (e - p < 2 && !final) break;
                if (decoding) {
                    scratch.append(run, p);
                } else {
                    scratch.assign(start, p);
                    decoding = true;
                }
                scratch.push_back('\n');
                p += (e - p >= 2 && p[1] == '\n') ? 2 : 1;
                run = p;
                continue;
            }
            const char* q = skip_character(p, e);
            if (q == nullptr) break;
            p = q;
        }
        if (decoding) {
            scratch.append(run, p);
            if (!scratch.empty()) handler.text(scratch);
        } else if (p != start) {
            handler.text(std::string_view(start, static_cast<std::size_t>(p - start)));
        }
        return stop != nullptr ? stop : p;
    }
};

FastXmlTokenizer::FastXmlTokenizer(XmlHandler& handler) : impl_(std::make_unique<Impl>(handler)) {}
FastXmlTokenizer::~FastXmlTokenizer() = default;

FastXmlTokenizer::FastXmlTokenizer(XmlHandler& handler, std::span<const std::string> open)
    : impl_(std::make_unique<Impl>(handler)) {
    impl_->place = open.empty() ? Impl::Place::epilog : Impl::Place::content;
    for (const std::string& name : open) impl_->push_open(name);
}

bool FastXmlTokenizer::at_rest() const {
    return impl_->place == Impl::Place::content && impl_->body == Impl::Body::none &&
           impl_->carry.empty();
}

std::vector<std::string> FastXmlTokenizer::open_elements() const {
    std::vector<std::string> names;
    std::size_t at = 0;
    for (const std::size_t size : impl_->open_sizes) {
        names.emplace_back(impl_->open_names.data() + at, size);
        at += size;
    }
    return names;
}

FastXmlTokenizer::Progress FastXmlTokenizer::progress() const {
    return {impl_->consumed.line - 1, impl_->consumed.column};
}

void FastXmlTokenizer::skip(Progress other) {
    Position& at = impl_->consumed;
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
