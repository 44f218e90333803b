/*
 * Rewrites texts in which characters were written as _xHHHH_ escapes, and turns code points into
 * UTF-8. The decoder walks the text once, asks a helper at each position whether an escape begins
 * there, joins surrogate halves, and appends the result to a second string that replaces the first
 * at the end. No state outlives a call.
 */
#include "sheet/xml/xml_texto.h"

#include <optional>

namespace kestravo {

namespace {

// The code unit of an escape "_xHHHH_" starting at `i`, if there is one.
std::optional<char32_t> escape_en(std::string_view t, std::size_t i) {
    // An escape takes exactly seven characters, so the length test comes first and keeps the
    // indexes below in range, even when `i` is already at the end of the text.
    if (i + 7 > t.size() || t[i] != '_' || (t[i + 1] != 'x' && t[i + 1] != 'X') || t[i + 6] != '_') {
        return std::nullopt;
    }
    char32_t valor = 0;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
        const char c = t[k];
        valor <<= 4;
        if (c >= '0' && c <= '9') valor |= static_cast<char32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') valor |= static_cast<char32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') valor |= static_cast<char32_t>(c - 'A' + 10);
        else return std::nullopt;
    }
    return valor;
}

}  // namespace

void agregar_utf8(std::string& d, char32_t c) {
    if (c < 0x80) {
        d.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        d.push_back(static_cast<char>(0xC0 | (c >> 6)));
        d.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        d.push_back(static_cast<char>(0xE0 | (c >> 12)));
        d.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        d.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        d.push_back(static_cast<char>(0xF0 | (c >> 18)));
        d.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        d.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        d.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

void decodificar_escapes(std::string& texto) {
    if (texto.find("_x") == std::string::npos && texto.find("_X") == std::string::npos) return;
    std::string salida;
    salida.reserve(texto.size());
    const std::string_view t = texto;
    for (std::size_t i = 0; i < t.size();) {
        const auto unidad = escape_en(t, i);
        if (!unidad) {
            salida.push_back(t[i++]);
            continue;
        }
        i += 7;
        char32_t c = *unidad;
        if (c >= 0xD800 && c <= 0xDBFF) {
            const auto baja = escape_en(t, i);
            if (baja && *baja >= 0xDC00 && *baja <= 0xDFFF) {
                // _xD83D__xDE00_ gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (*baja - 0xDC00);
                i += 7;
            } else {
                // Only the high half has been consumed, so whatever follows is decoded on its own
                // in the next turn.
                c = 0xFFFD;
            }
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        agregar_utf8(salida, c);
    }
    texto = std::move(salida);
}

}  // namespace kestravo
