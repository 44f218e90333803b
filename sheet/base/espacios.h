#pragma once

#include <cstddef>
#include <string_view>

namespace kestravo {

// White space wherever a text is trimmed: U+0009..U+000D, U+001C..U+001F, U+0020, U+0085,
// U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000. Not U+200B, U+FEFF.
bool es_espacio(char32_t c);

// The trimming of a text that begins or ends with something other than visible ASCII.
std::string_view recortar_decodificando(std::string_view texto);

// `texto` (UTF-8) without white space at either end. Invalid UTF-8 is never white space.
// Inline: the review and the renderers trim several cells of every row, and most texts
// begin and end with a visible ASCII character, with nothing to decode or trim.
inline std::string_view recortar(std::string_view texto) {
    const auto visible = [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b > 0x20 && b < 0x80;
    };
    if (texto.empty() || (visible(texto.front()) && visible(texto.back()))) return texto;
    return recortar_decodificando(texto);
}

// Number of characters (code points) of a UTF-8 text.
std::size_t contar_caracteres(std::string_view texto);

}  // namespace kestravo
