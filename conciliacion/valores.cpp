/*
 * Turns the fields of a proposal into integers and dates, and checks or normalises its codes,
 * without floating point. Amounts and rates share two steps: `partir_decimal` checks the form and
 * splits the digits, then `en_unidades` limits their size and scales them. The second step does
 * arithmetic on characters unchecked, so it relies on the first having let only digits through.
 */
#include "conciliacion/valores.h"

#include <algorithm>

namespace kestravo {

namespace {

bool es_digito(char c) { return c >= '0' && c <= '9'; }

bool solo_digitos(std::string_view t) { return std::all_of(t.begin(), t.end(), es_digito); }

// Whole and fractional digits of "[-]d+[.d+]", or nothing.
struct Decimal {
    bool negativo = false;
    std::string_view entera;
    std::string_view fraccion;
};

std::optional<Decimal> partir_decimal(std::string_view t, bool con_signo) {
    Decimal d;
    if (con_signo && t.starts_with('-')) {
        d.negativo = true;
        t.remove_prefix(1);
    }
    const std::size_t punto = t.find('.');
    d.entera = t.substr(0, punto);
    if (punto != std::string_view::npos) {
        d.fraccion = t.substr(punto + 1);
        // A point needs digits after it: "12." is refused, while "12" passes with an empty
        // fraction.
        if (d.fraccion.empty()) return std::nullopt;
    }
    if (d.entera.empty() || !solo_digitos(d.entera) || !solo_digitos(d.fraccion)) return std::nullopt;
    while (d.entera.size() > 1 && d.entera.front() == '0') d.entera.remove_prefix(1);
    // The whole part has lost its leading zeros by now, so the limit in `en_unidades` counts
    // significant digits only: "007.50" gives "7" and "50", and "000" gives "0".
    return d;
}

// The value of `d` in units of 10^-decimales, when its whole part has at most `enteras`
// digits and what lies past `decimales` is zeros.
std::optional<std::int64_t> en_unidades(const Decimal& d, std::size_t enteras, std::size_t decimales) {
    // Checked before any multiplication, so the callers' limits keep the sum from overflowing: 15
    // whole digits and 2 decimals make 17 digits, which 64 bits hold.
    if (d.entera.size() > enteras) return std::nullopt;
    const std::string_view sobra = d.fraccion.size() > decimales ? d.fraccion.substr(decimales) : "";
    if (sobra.find_first_not_of('0') != std::string_view::npos) return std::nullopt;
    std::int64_t valor = 0;
    for (const char c : d.entera) valor = valor * 10 + (c - '0');
    // Missing decimals count as zeros: with two decimals, "24.5" goes from 24 to 245 and then
    // 2450.
    for (std::size_t i = 0; i < decimales; ++i) {
        valor = valor * 10 + (i < d.fraccion.size() ? d.fraccion[i] - '0' : 0);
    }
    return d.negativo ? -valor : valor;
}

}  // namespace

std::optional<std::int64_t> leer_centimos(std::string_view texto) {
    if (texto.empty()) return 0;
    const auto d = partir_decimal(texto, true);
    if (!d) return std::nullopt;
    return en_unidades(*d, 15, 2);
}

// An empty text fails here because its whole part is empty, and a "-" fails as a non-digit.
std::optional<std::int32_t> leer_milesimas(std::string_view texto) {
    const auto d = partir_decimal(texto, false);
    if (!d) return std::nullopt;
    const auto v = en_unidades(*d, 6, 3);
    if (!v) return std::nullopt;
    // The largest value is 999999.999, or 999999999 thousandths, which fits in 32 bits.
    return static_cast<std::int32_t>(*v);
}

std::optional<std::chrono::year_month_day> leer_fecha(std::string_view t) {
    using namespace std::chrono;
    // The length comes first, since the fixed positions read below exist only in a text of ten
    // characters.
    if (t.size() != 10 || t[2] != '/' || t[5] != '/') return std::nullopt;
    if (!solo_digitos(t.substr(0, 2)) || !solo_digitos(t.substr(3, 2)) || !solo_digitos(t.substr(6))) {
        return std::nullopt;
    }
    const auto numero = [&](std::size_t desde, std::size_t largo) {
        int n = 0;
        for (std::size_t i = desde; i < desde + largo; ++i) n = n * 10 + (t[i] - '0');
        return n;
    };
    const year_month_day dia{year{numero(6, 4)}, month{static_cast<unsigned>(numero(3, 2))},
                             day{static_cast<unsigned>(numero(0, 2))}};
    // Digits in the right places can still name no day: 31/02/2026 gets this far and is refused
    // here.
    if (!dia.ok()) return std::nullopt;
    return dia;
}

bool es_moneda(std::string_view t) {
    return t.size() == 3 && std::all_of(t.begin(), t.end(), [](char c) {
               return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
           });
}

bool es_periodo(std::string_view t) { return t.size() == 6 && solo_digitos(t); }

void agregar_tipo_normalizado(std::string& destino, std::string_view tipo) {
    if (tipo.empty() || !solo_digitos(tipo)) {
        destino.append(tipo);
        return;
    }
    while (tipo.size() > 2 && tipo.front() == '0') tipo.remove_prefix(1);
    // Longer codes were cut down to no fewer than two digits, so only a single digit needs the
    // zero; "101" stays whole.
    if (tipo.size() < 2) destino.push_back('0');
    destino.append(tipo);
}

bool es_pieza_de_car(std::string_view pieza, std::string_view valor) {
    const auto mayuscula = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    const std::size_t ancho = pieza.size();
    // For a piece four wide, "F12345" is compared as "2345", while "12" leaves two leading zeros
    // to expect, as "0012".
    if (valor.size() > ancho) valor.remove_prefix(valor.size() - ancho);
    const std::size_t ceros = ancho - valor.size();
    for (std::size_t i = 0; i < ancho; ++i) {
        const char esperado = i < ceros ? '0' : valor[i - ceros];
        if (mayuscula(pieza[i]) != mayuscula(esperado)) return false;
    }
    return true;
}

}  // namespace kestravo
