#include "sheet/xml/xml_scanner.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "sheet/xml/xml_texto.h"

namespace kestravo::fast_xml {

namespace {

// Both counts run over whole pieces; 8-bit counters over short blocks let the compiler
// vectorise them without widening every byte to 64 bits.
template <typename Counted>
std::uint64_t count(const char* p, const char* e, Counted counted) {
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

std::uint64_t characters(const char* p, const char* e) {
    return count(p, e, [](Byte b) { return (b & 0xC0) != 0x80; });
}

}  // namespace

void Position::advance(const char* p, const char* e) {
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

void XmlScanner::fail(const char* at, std::string_view reason) const {
    Position where = consumed;
    where.advance(buffer_begin, at);
    throw XmlError("XML mal formado en la línea " + std::to_string(where.line) + ", columna " +
                   std::to_string(where.column + 1) + " (" + std::string(reason) + ")");
}

void XmlScanner::fail_unterminated(const char* at, const char* e) const {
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

void XmlScanner::fail_character(const char* at, int sequence) const {
    if (sequence < 0) fail(at, "carácter UTF-8 incompleto al final del documento");
    if (sequence == 0 && byte(at) >= 0x80) fail(at, "UTF-8 no válido");
    fail(at, "carácter no permitido en XML");
}

const char* XmlScanner::read_reference(const char* p, const char* e, std::string& out) {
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

const char* XmlScanner::read_name_slowly(const char* p, const char* e) const {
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

const char* XmlScanner::non_ascii_name_character(const char* p, const char* e, bool first) const {
    char32_t c = 0;
    const int n = utf8_sequence(p, e, c);
    if (n < 0) return nullptr;
    if (n == 0) fail(p, "UTF-8 no válido");
    if (!(first ? non_ascii_name_start(c) : non_ascii_name_char(c))) fail(p, "nombre no válido");
    return p + n;
}

const char* XmlScanner::skip_character(const char* p, const char* e) const {
    if (byte(p) < 0x80) fail_character(p, 1);
    char32_t code_point = 0;
    const int n = utf8_sequence(p, e, code_point);
    if (n < 0) return nullptr;
    if (n == 0) fail_character(p, n);
    return p + n;
}

}  // namespace kestravo::fast_xml
