#pragma once

#include <string>
#include <string_view>

namespace kestravo {

// How the texts of a proposal become UTF-8. SUNAT's files come in UTF-8 or in Windows-1252,
// and a file edited by hand may hold both; each text is read as UTF-8 when its bytes are
// UTF-8, and as Windows-1252 otherwise.

// True when `bytes` are UTF-8 throughout: no overlong form, surrogate or value past U+10FFFF.
bool es_utf8(std::string_view bytes);

// Appends `bytes` to `destino` as UTF-8: unchanged when they are UTF-8, else read as
// Windows-1252 (its five unassigned bytes as the C1 controls of the same value).
void agregar_decodificado(std::string& destino, std::string_view bytes);

// Appends `texto` (UTF-8) with its HTML character references decoded: &amp; &lt; &gt; &quot;
// &apos; &nbsp; and the numeric ones. Anything else that begins with & stays as written.
void agregar_sin_entidades(std::string& destino, std::string_view texto);

// A header name folded for comparing: letters in small case without accents, each run of
// blanks one space, none at either end («Apellidos Nombres/ Razón  Social» →
// «apellidos nombres/ razon social»).
std::string plegar_nombre(std::string_view texto);

}  // namespace kestravo
