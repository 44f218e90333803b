/*
 * Checks and converts text: bytes into UTF-8, HTML references into their characters, and header
 * names into a plain form that compares with ==. agregar_decodificado lets es_utf8 choose the
 * encoding of a whole text; agregar_sin_entidades asks referencia_en at each '&', and that one
 * hands the numeric references to numerica. The agregar functions add to a string the caller owns
 * and keep what it already holds. No state is kept between calls.
 */
#include "conciliacion/decodificacion.h"

#include <array>
#include <cstdint>
#include <optional>

#include "sheet/xml/xml_texto.h"

namespace kestravo {

namespace {

constexpr bool es_continuacion(unsigned char b) { return (b & 0xC0) == 0x80; }

// What Windows-1252 puts at 0x80..0x9F; the rest of its upper half is Latin-1's.
constexpr std::array<char16_t, 32> kDe80a9F = {
    u'\u20AC', u'\u0081', u'\u201A', u'\u0192', u'\u201E', u'\u2026', u'\u2020', u'\u2021',
    u'\u02C6', u'\u2030', u'\u0160', u'\u2039', u'\u0152', u'\u008D', u'\u017D', u'\u008F',
    u'\u0090', u'\u2018', u'\u2019', u'\u201C', u'\u201D', u'\u2022', u'\u2013', u'\u2014',
    u'\u02DC', u'\u2122', u'\u0161', u'\u203A', u'\u0153', u'\u009D', u'\u017E', u'\u0178',
};

// The base letter of U+00C0..U+00FF in small case, or 0 for a character kept as it is.
constexpr std::string_view kSinAcento = std::string_view(
    "aaaaaa\0ceeeeiiii\0nooooo\0ouuuuy\0\0"
    "aaaaaa\0ceeeeiiii\0nooooo\0ouuuuy\0y", 64);

struct Referencia {
    char32_t valor;
    std::size_t largo;  // from '&' to ';' inclusive
};

// Adds up the digits in base 10, or in base 16 after an x: "x41" gives 4 * 16 + 1 = 65, 'A'. A
// character that is no digit of the base refuses the whole reference.
std::optional<char32_t> numerica(std::string_view cuerpo) {
    // cuerpo: what follows "&#" up to the ';'
    int base = 10;
    if (!cuerpo.empty() && (cuerpo[0] == 'x' || cuerpo[0] == 'X')) {
        base = 16;
        cuerpo.remove_prefix(1);
    }
    // Eight digits at most keep the sum within 32 bits even in base 16, so it cannot wrap round
    // into a valid value before the range is checked.
    if (cuerpo.empty() || cuerpo.size() > 8) return std::nullopt;
    char32_t valor = 0;
    for (const char c : cuerpo) {
        int d = -1;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        if (d < 0) return std::nullopt;
        valor = valor * static_cast<char32_t>(base) + static_cast<char32_t>(d);
    }
    if (valor == 0 || valor > 0x10FFFF || (valor >= 0xD800 && valor <= 0xDFFF)) return std::nullopt;
    return valor;
}

// Reads the reference whose '&' is at i, or gives nothing when there is none. Names match exactly,
// in small case: "&AMP;" is not one.
std::optional<Referencia> referencia_en(std::string_view t, std::size_t i) {
    static constexpr struct {
        std::string_view nombre;
        char32_t valor;
    } kNombradas[] = {
        {"amp", U'&'}, {"lt", U'<'}, {"gt", U'>'}, {"quot", U'"'}, {"apos", U'\''}, {"nbsp", U'\u00A0'},
    };
    const std::size_t fin = t.find(';', i + 1);
    // A far-off ';' belongs to other text. The longest form numerica takes, "#x" and eight digits,
    // puts the ';' 11 bytes after the '&', within this bound.
    if (fin == std::string_view::npos || fin - i > 12) return std::nullopt;
    const std::string_view cuerpo = t.substr(i + 1, fin - i - 1);
    if (cuerpo.starts_with('#')) {
        const auto valor = numerica(cuerpo.substr(1));
        if (!valor) return std::nullopt;
        return Referencia{*valor, fin - i + 1};
    }
    for (const auto& n : kNombradas) {
        if (cuerpo == n.nombre) return Referencia{n.valor, fin - i + 1};
    }
    return std::nullopt;
}

}  // namespace

bool es_utf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const fin = p + bytes.size();
    while (p < fin) {
        const unsigned char b0 = *p;
        if (b0 < 0x80) {
            ++p;
            continue;
        }
        std::size_t largo = 0;
        char32_t valor = 0;
        // The smallest value that needs this many bytes; a lower one is an overlong form.
        char32_t minimo = 0;
        if ((b0 & 0xE0) == 0xC0) {
            largo = 2, valor = b0 & 0x1F, minimo = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            largo = 3, valor = b0 & 0x0F, minimo = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            largo = 4, valor = b0 & 0x07, minimo = 0x10000;
        } else {
            return false;
        }
        // Must come before the loop, which would otherwise read past the end when the text stops
        // inside a character.
        if (static_cast<std::size_t>(fin - p) < largo) return false;
        for (std::size_t k = 1; k < largo; ++k) {
            if (!es_continuacion(p[k])) return false;
            valor = (valor << 6) | (p[k] & 0x3F);
        }
        // C1 81, for one, passes the bit tests and gives 65, below the 0x80 two bytes must reach:
        // refused.
        if (valor < minimo || valor > 0x10FFFF || (valor >= 0xD800 && valor <= 0xDFFF)) return false;
        p += largo;
    }
    return true;
}

void agregar_decodificado(std::string& destino, std::string_view bytes) {
    if (es_utf8(bytes)) {
        destino.append(bytes);
        return;
    }
    // One wrong sequence puts the whole text here. In "Raz\xF3n" the F3 announces four bytes and
    // only two are left, so it is not UTF-8, and F3 is then read as U+00F3, «ó».
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) destino.push_back(c);
        else if (b < 0xA0) agregar_utf8(destino, kDe80a9F[b - 0x80]);
        else agregar_utf8(destino, b);
    }
}

void agregar_sin_entidades(std::string& destino, std::string_view texto) {
    std::size_t desde = 0;
    for (std::size_t i = texto.find('&'); i != std::string_view::npos; i = texto.find('&', i + 1)) {
        const auto ref = referencia_en(texto, i);
        // desde stays put, so this '&' is copied with the stretch that follows.
        if (!ref) continue;
        destino.append(texto.substr(desde, i - desde));
        agregar_utf8(destino, ref->valor);
        desde = i + ref->largo;
        // The search goes on right after the ';' and never looks at what was decoded: "&amp;lt;"
        // becomes "&lt;", not "<".
        i = desde - 1;
    }
    destino.append(texto.substr(desde));
}

std::string plegar_nombre(std::string_view texto) {
    std::string plegado;
    plegado.reserve(texto.size());
    bool blanco_pendiente = false;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        auto b = static_cast<unsigned char>(texto[i]);
        // U+00A0 and the letters of U+00C0..U+00FF take two bytes, led by C2 or C3.
        const bool dos_bytes = (b == 0xC2 || b == 0xC3) && i + 1 < texto.size() &&
                               es_continuacion(static_cast<unsigned char>(texto[i + 1]));
        // C3 93 gives (3 << 6) | 0x13 = 0xD3, «Ó», whose entry in kSinAcento, at 0x13, is 'o'.
        const char32_t c = dos_bytes ? static_cast<char32_t>(((b & 0x1F) << 6) |
                                                             (static_cast<unsigned char>(texto[i + 1]) & 0x3F))
                                     : b;
        // An A0 byte alone is no blank: it may be the tail of a longer character, as in E2 80 A0.
        if (c == U' ' || c == U'\t' || (dos_bytes && c == U'\u00A0')) {
            // A blank is only noted, and written when a letter follows; those at the start and the
            // end thus vanish and a run becomes one space.
            blanco_pendiente = !plegado.empty();
            if (dos_bytes) ++i;
            continue;
        }
        if (blanco_pendiente) plegado.push_back(' ');
        blanco_pendiente = false;
        if (dos_bytes && c >= 0xC0 && kSinAcento[c - 0xC0] != '\0') {
            plegado.push_back(kSinAcento[c - 0xC0]);
            ++i;
            continue;
        }
        if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
        // Characters without a base letter pass through byte by byte: for «ß» the C3 is copied now
        // and the 9F on the next turn.
        plegado.push_back(static_cast<char>(b));
    }
    return plegado;
}

}  // namespace kestravo
