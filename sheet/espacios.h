#pragma once

#include <cstddef>
#include <string_view>

namespace kestravo {

// White space wherever a text is trimmed: U+0009..U+000D, U+001C..U+001F, U+0020, U+0085,
// U+00A0, U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000. Not U+200B, U+FEFF.
bool es_espacio(char32_t c);

// `texto` (UTF-8) without white space at either end. Invalid UTF-8 is never white space.
std::string_view recortar(std::string_view texto);

// Number of characters (code points) of a UTF-8 text.
std::size_t contar_caracteres(std::string_view texto);

}  // namespace kestravo
