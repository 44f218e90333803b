#pragma once

// The escapes spreadsheet texts use for what XML cannot carry, and a character's UTF-8
// bytes.

#include <string>
#include <string_view>

namespace kestravo {

// Decodes the _xHHHH_ escapes that spreadsheet texts use for characters XML cannot
// carry (Excel writes a carriage return in a cell as _x000D_). A surrogate pair of
// escapes makes one character; a lone surrogate becomes U+FFFD. `texto` is rewritten in
// place; nothing is allocated when it holds no escape.
void decodificar_escapes(std::string& texto);

// Appends the UTF-8 bytes of `c` to `destino`.
void agregar_utf8(std::string& destino, char32_t c);

}  // namespace kestravo
