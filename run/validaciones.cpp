/*
 * Checks the two identifiers by length, then digits, then value, so that slicing and number
 * conversion only meet text of a known shape.
 */
#include "run/validaciones.h"

#include <algorithm>
#include <array>

namespace kestravo {

namespace {

// True for an empty text, so callers must test the length themselves.
bool solo_digitos(std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Checks neither digits nor overflow; the caller passes at most four characters already known to
// be digits.
int numero(std::string_view digitos) {
    int n = 0;
    for (char c : digitos) n = n * 10 + (c - '0');
    return n;
}

}  // namespace

bool validar_ruc(std::string_view ruc) {
    static constexpr std::array<std::string_view, 4> kPrefijos = {"10", "20", "15", "17"};
    return ruc.size() == 11 && solo_digitos(ruc) &&
           std::find(kPrefijos.begin(), kPrefijos.end(), ruc.substr(0, 2)) != kPrefijos.end();
}

bool validar_periodo(std::string_view periodo) {
    if (periodo.size() != 6 || !solo_digitos(periodo)) return false;
    const int anio = numero(periodo.substr(0, 4));
    const int mes = numero(periodo.substr(4, 2));
    return anio >= 2020 && anio <= 2030 && mes >= 1 && mes <= 12;
}

}  // namespace kestravo
