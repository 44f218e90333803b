#include "run/filas_de_hoja.h"

#include <charconv>
#include <cstdio>

namespace kestravo {

namespace {

constexpr std::size_t kLargoDeCelda = 32'767;  // bytes the library accepts in one cell

// Numbers up to here print as their digits with the library's "%.16G".
constexpr std::size_t kEnteroExacto = 10'000'000'000'000'000;

void agregar_entero(std::string& xml, std::size_t valor) {
    char cifras[24];
    const auto fin = std::to_chars(cifras, cifras + sizeof cifras, valor).ptr;
    xml.append(cifras, fin);
}

// The white space the library tests a text's ends for, once escaped: of the rest of the
// white space, \v, \f and \r are escaped as control characters by then.
bool blanco(char c) { return c == ' ' || c == '\t' || c == '\n'; }

// Control characters but tab and line feed become _xHHHH_ and &, < and > their entities,
// in one pass: an escaped control character holds no markup to escape again.
void escapar(std::string& xml, std::string_view texto) {
    std::size_t desde = 0;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const auto c = static_cast<unsigned char>(texto[i]);
        const bool marca = c == '&' || c == '<' || c == '>';
        if (!marca && (c >= 0x20 || c == '\t' || c == '\n')) continue;
        xml.append(texto.substr(desde, i - desde));
        desde = i + 1;
        if (c == '&') {
            xml += "&amp;";
        } else if (c == '<') {
            xml += "&lt;";
        } else if (c == '>') {
            xml += "&gt;";
        } else {
            char escapado[8];
            std::snprintf(escapado, sizeof escapado, "_x%04X_", c);
            xml += escapado;
        }
    }
    xml.append(texto.substr(desde));
}

}  // namespace

std::string_view texto_para_celda(std::string_view texto) {
    if (texto.size() > kLargoDeCelda) {
        std::size_t fin = kLargoDeCelda;
        while (fin > 0 && (static_cast<unsigned char>(texto[fin]) & 0xC0) == 0x80) --fin;
        texto = texto.substr(0, fin);
    }
    return texto.substr(0, texto.find('\0'));
}

void FilasDeHoja::empezar_fila(std::size_t fila) {
    fila_.clear();
    agregar_entero(fila_, fila + 1);
    xml_ += "<row r=\"";
    xml_ += fila_;
    xml_ += "\">";
}

void FilasDeHoja::terminar_fila() { xml_ += "</row>"; }

void FilasDeHoja::abrir_celda(std::size_t columna) {
    char letras[16];  // a size_t takes 14 letters at most
    std::size_t n = 0;
    for (std::size_t c = columna + 1; c > 0; c = (c - 1) / 26) {
        letras[n++] = static_cast<char>('A' + (c - 1) % 26);
    }
    xml_ += "<c r=\"";
    while (n > 0) xml_ += letras[--n];
    xml_ += fila_;
    xml_ += '"';
}

void FilasDeHoja::numero(std::size_t columna, std::size_t valor) {
    abrir_celda(columna);
    xml_ += "><v>";
    if (valor < kEnteroExacto) {
        agregar_entero(xml_, valor);
    } else {
        char cifras[32];
        std::snprintf(cifras, sizeof cifras, "%.16G", static_cast<double>(valor));
        xml_ += cifras;
    }
    xml_ += "</v></c>";
}

void FilasDeHoja::texto(std::size_t columna, std::string_view valor) {
    valor = texto_para_celda(valor);
    if (valor.empty()) return;
    abrir_celda(columna);
    xml_ += blanco(valor.front()) || blanco(valor.back())
                ? R"( t="inlineStr"><is><t xml:space="preserve">)"
                : R"( t="inlineStr"><is><t>)";
    escapar(xml_, valor);
    xml_ += "</t></is></c>";
}

}  // namespace kestravo
