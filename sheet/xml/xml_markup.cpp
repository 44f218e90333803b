#include "sheet/xml/xml_markup.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "sheet/xml/fast_xml_tokenizer.h"

namespace kestravo::fast_xml {

namespace {

[[noreturn, gnu::cold]] void fail_declaration(const XmlScanner& scan, const char* at) {
    scan.fail(at, "declaración XML mal formada");
}

// Finds the end of an instruction body starting at `p`, checking its characters, and
// sets `body_end` to its '?>'. When `e` cuts it, returns nullptr and sets `stop` to
// the first byte that more input must decide.
const char* skip_instruction_body(const XmlScanner& scan, const char* p, const char* e,
                                  const char*& body_end, const char*& stop) {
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
        p = scan.skip_character(p, e);
        if (p == nullptr) return nullptr;
    }
}

// The declaration's pseudo-attributes are read as expat reads them: version first,
// then optionally encoding and standalone, values of letters, digits, '.', '_', '-'.
const char* read_declaration(XmlScanner& scan, const char* p, const char* e) {
    const char* body_end = nullptr;
    const char* stop = nullptr;
    const char* q = skip_instruction_body(scan, p + 5, e, body_end, stop);
    if (q == nullptr) return nullptr;
    const char* s = p + 5;
    std::string_view name;
    std::string_view value;
    const auto next = [&]() -> bool {
        if (s == body_end) return false;
        if (!in(s, space)) fail_declaration(scan, s);
        while (s != body_end && in(s, space)) ++s;
        if (s == body_end) return false;
        const char* n = s;
        while (s != body_end && *s != '=' && !in(s, space)) {
            if (byte(s) >= 0x80) fail_declaration(scan, s);
            ++s;
        }
        if (s == body_end || s == n) fail_declaration(scan, s);
        name = std::string_view(n, static_cast<std::size_t>(s - n));
        while (s != body_end && in(s, space)) ++s;
        if (s == body_end || *s != '=') fail_declaration(scan, s);
        ++s;
        while (s != body_end && in(s, space)) ++s;
        if (s == body_end || (*s != '"' && *s != '\'')) fail_declaration(scan, s);
        const char quote = *s++;
        const char* v = s;
        for (; s != body_end && *s != quote; ++s) {
            const char c = *s;
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                  c == '.' || c == '_' || c == '-')) {
                fail_declaration(scan, s);
            }
        }
        if (s == body_end) fail_declaration(scan, s);
        value = std::string_view(v, static_cast<std::size_t>(s - v));
        ++s;
        return true;
    };
    if (!next() || name != "version") fail_declaration(scan, p);
    std::string_view encoding;
    bool more = next();
    if (more && name == "encoding") {
        const char c = value.empty() ? '\0' : value.front();
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) fail_declaration(scan, value.data());
        encoding = value;
        more = next();
    }
    if (more) {
        if (name != "standalone" || (value != "yes" && value != "no")) fail_declaration(scan, name.data());
        while (s != body_end && in(s, space)) ++s;
        if (s != body_end) fail_declaration(scan, s);
    }
    if (!encoding.empty() && !equals_ignoring_case(encoding, "UTF-8")) {
        throw XmlEncodingError("declara la codificación '" + std::string(encoding) +
                               "'; las partes de un libro de Excel están en UTF-8");
    }
    scan.place = Place::prolog;
    return q;
}

// Returns where the comment ends, or the first byte that more input must decide.
const char* read_comment_body(XmlScanner& scan, const char* p, const char* e) {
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
            if (p[2] != '>') scan.fail(p, "'--' dentro de un comentario");
            scan.body = Body::none;
            return p + 3;
        }
        const char* q = scan.skip_character(p, e);
        if (q == nullptr) return p;
        p = q;
    }
}

const char* read_cdata_body(XmlScanner& scan, const char* p, const char* e, bool final) {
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
                scan.body = Body::none;
                break;
            }
            ++p;
            continue;
        }
        if (*p == '\r') {
            if (e - p < 2 && !final) break;
            if (decoding) {
                scan.scratch.append(run, p);
            } else {
                scan.scratch.assign(start, p);
                decoding = true;
            }
            scan.scratch.push_back('\n');
            p += (e - p >= 2 && p[1] == '\n') ? 2 : 1;
            run = p;
            continue;
        }
        const char* q = scan.skip_character(p, e);
        if (q == nullptr) break;
        p = q;
    }
    if (decoding) {
        scan.scratch.append(run, p);
        if (!scan.scratch.empty()) scan.handler.text(scan.scratch);
    } else if (p != start) {
        scan.handler.text(std::string_view(start, static_cast<std::size_t>(p - start)));
    }
    return stop != nullptr ? stop : p;
}

}  // namespace

const char* read_start(XmlScanner& scan, const char* p, const char* e, bool final) {
    if (e - p < 3 && !final) return nullptr;
    if (e - p >= 2) {
        const Byte b0 = byte(p);
        const Byte b1 = byte(p + 1);
        if ((b0 == 0xFE && b1 == 0xFF) || (b0 == 0xFF && b1 == 0xFE) || b0 == 0 || b1 == 0) {
            throw XmlEncodingError("está en UTF-16 u otra codificación de dos bytes; las "
                                   "partes de un libro de Excel están en UTF-8");
        }
    }
    scan.place = Place::declaration;
    if (starts_with(p, e, "\xEF\xBB\xBF") == Match::yes) return p + 3;
    return p;
}

const char* read_declaration_place(XmlScanner& scan, const char* p, const char* e, bool final) {
    const Match m = starts_with(p, e, "<?xml");
    if (m == Match::partial && !final) return nullptr;
    if (m == Match::yes) {
        if (e - p == 5) {
            if (final) fail_declaration(scan, p);
            return nullptr;
        }
        if (in(p + 5, space) || p[5] == '?') return read_declaration(scan, p, e);
    }
    scan.place = Place::prolog;
    return p;
}

const char* read_bang(XmlScanner& scan, const char* p, const char* e, bool in_content) {
    const Match comment = starts_with(p, e, "<!--");
    if (comment == Match::yes) {
        scan.body = Body::comment;
        return p + 4;
    }
    const Match cdata = starts_with(p, e, "<![CDATA[");
    if (cdata == Match::yes && in_content) {
        scan.body = Body::cdata;
        return p + 9;
    }
    const Match doctype = starts_with(p, e, "<!DOCTYPE");
    if (doctype == Match::yes) throw XmlError(kDoctypeRefusal);
    if (comment == Match::partial || doctype == Match::partial ||
        (cdata == Match::partial && in_content)) {
        return nullptr;
    }
    scan.fail(p, in_content ? "'<!' que no abre un comentario ni una sección CDATA"
                            : "'<!' que no abre un comentario");
}

const char* read_instruction(XmlScanner& scan, const char* p, const char* e) {
    const char* q = p + 2;
    const char* name_end = scan.read_name(q, e);
    if (name_end == nullptr) return nullptr;
    const std::string_view target(q, static_cast<std::size_t>(name_end - q));
    if (target == "xml") scan.fail(p, "declaración XML fuera del comienzo del documento");
    if (equals_ignoring_case(target, "xml")) scan.fail(p, "nombre de instrucción reservado");
    if (*name_end == '?') {
        if (e - name_end < 2) return nullptr;
        if (name_end[1] != '>') scan.fail(name_end, "instrucción de procesamiento mal formada");
        return name_end + 2;
    }
    if (!in(name_end, space)) scan.fail(name_end, "instrucción de procesamiento mal formada");
    scan.body = Body::instruction;
    return name_end + 1;
}

const char* read_body(XmlScanner& scan, const char* p, const char* e, bool final) {
    switch (scan.body) {
        case Body::comment: return read_comment_body(scan, p, e);
        case Body::instruction: {
            const char* body_end = nullptr;
            const char* stop = nullptr;
            const char* q = skip_instruction_body(scan, p, e, body_end, stop);
            if (q == nullptr) return stop;
            scan.body = Body::none;
            return q;
        }
        case Body::cdata: return read_cdata_body(scan, p, e, final);
        case Body::none: break;
    }
    return p;
}

void fail_unterminated_body(const XmlScanner& scan, const char* at) {
    switch (scan.body) {
        case Body::comment: scan.fail(at, "comentario sin terminar");
        case Body::instruction: scan.fail(at, "instrucción de procesamiento sin terminar");
        default: scan.fail(at, "sección CDATA sin terminar");
    }
}

}  // namespace kestravo::fast_xml
