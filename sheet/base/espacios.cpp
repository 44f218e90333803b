#include "sheet/base/espacios.h"

namespace kestravo {

namespace {

constexpr char32_t kInvalido = 0xFFFFFFFF;

struct CodePoint {
    char32_t valor;
    std::size_t largo;  // bytes taken; an invalid byte takes one
};

constexpr bool es_continuacion(unsigned char b) { return (b & 0xC0) == 0x80; }

// Strict decoding: overlong forms, surrogates and values past U+10FFFF are invalid, so an
// overlong encoding of a blank can never be trimmed as one.
CodePoint decodificar(std::string_view s, std::size_t i) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    if (b0 < 0x80) return {b0, 1};
    // Sequence length, payload bits of the lead byte, smallest value that needs this length.
    std::size_t largo = 0;
    char32_t valor = 0;
    char32_t minimo = 0;
    if ((b0 & 0xE0) == 0xC0) {
        largo = 2;
        valor = b0 & 0x1F;
        minimo = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        largo = 3;
        valor = b0 & 0x0F;
        minimo = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        largo = 4;
        valor = b0 & 0x07;
        minimo = 0x10000;
    } else {
        return {kInvalido, 1};
    }
    if (s.size() - i < largo) return {kInvalido, 1};
    for (std::size_t k = 1; k < largo; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (!es_continuacion(b)) return {kInvalido, 1};
        valor = (valor << 6) | (b & 0x3F);
    }
    if (valor < minimo || valor > 0x10FFFF || (valor >= 0xD800 && valor <= 0xDFFF)) {
        return {kInvalido, 1};
    }
    return {valor, largo};
}

// The code point that ends exactly at `fin`, or an invalid one-byte unit.
CodePoint decodificar_atras(std::string_view s, std::size_t fin) {
    std::size_t inicio = fin - 1;
    while (inicio > 0 && fin - inicio < 4 && es_continuacion(static_cast<unsigned char>(s[inicio]))) {
        --inicio;
    }
    const CodePoint cp = decodificar(s, inicio);
    if (cp.valor != kInvalido && inicio + cp.largo == fin) return cp;
    return {kInvalido, 1};
}

}  // namespace

bool es_espacio(char32_t c) {
    if (c < 0x80) return (c >= 0x09 && c <= 0x0D) || (c >= 0x1C && c <= 0x20);
    switch (c) {
        case 0x0085:
        case 0x00A0:
        case 0x1680:
        case 0x2028:
        case 0x2029:
        case 0x202F:
        case 0x205F:
        case 0x3000: return true;
        default: return c >= 0x2000 && c <= 0x200A;
    }
}

std::string_view recortar_decodificando(std::string_view texto) {
    std::size_t inicio = 0;
    while (inicio < texto.size()) {
        const CodePoint cp = decodificar(texto, inicio);
        if (!es_espacio(cp.valor)) break;
        inicio += cp.largo;
    }
    std::size_t fin = texto.size();
    while (fin > inicio) {
        const CodePoint cp = decodificar_atras(texto, fin);
        if (!es_espacio(cp.valor)) break;
        fin -= cp.largo;
    }
    return texto.substr(inicio, fin - inicio);
}

std::size_t contar_caracteres(std::string_view texto) {
    std::size_t n = 0;
    for (std::size_t i = 0; i < texto.size(); ++n) {
        i += static_cast<unsigned char>(texto[i]) < 0x80 ? 1 : decodificar(texto, i).largo;
    }
    return n;
}

}  // namespace kestravo
