/*
 * Turns cell texts and values into numbers through one strict scanner shared by two readers. The
 * scanner splits off the sign, checks the whole text against the decimal form and works out its
 * magnitude; the conversion to double relies on that and validates nothing itself. numero_de_texto
 * keeps whole numbers apart from reals, while leer_double gives a double for whatever it accepts.
 * They also trim differently: the first tests for infinity and then drops ASCII blanks only, the
 * second starts with the wider white space of `recortar`.
 */
#include "sheet/base/numeros.h"

#include <charconv>
#include <cstdint>
#include <limits>

#include "sheet/base/espacios.h"

namespace kestravo {

namespace {

// Plain comparisons depend on no locale and are defined for bytes above 127, where std::isdigit is
// not if char is signed.
constexpr bool es_digito(char c) { return c >= '0' && c <= '9'; }

constexpr bool es_espacio_ascii(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

constexpr char minuscula(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool igual_sin_mayusculas(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (minuscula(a[i]) != minuscula(b[i])) return false;
    }
    return true;
}

// A text of the form [sign] digits-with-at-most-one-point [e [sign] digits], nothing else.
struct Decimal {
    bool negativo = false;
    bool con_punto = false;
    bool con_exponente = false;
    std::string_view sin_signo;  // the text after the sign
    // Decimal exponent of the leading significant digit (saturated), for telling
    // overflow from underflow; meaningless when every digit is zero.
    std::int64_t magnitud = 0;
};

// Gives nothing unless the entire text fits the form with at least one digit before any exponent:
// "5." and ".5" scan, "." and "1e" do not. The result holds a view into `s`, so the text must
// outlive it.
std::optional<Decimal> escanear_decimal(std::string_view s) {
    Decimal d;
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
        d.negativo = s[i] == '-';
        ++i;
    }
    d.sin_signo = s.substr(i);
    std::size_t digitos = 0;
    std::int64_t enteros_significativos = 0;  // integer digits after leading zeros
    std::int64_t ceros_fraccion = 0;          // fraction zeros before the first significant digit
    bool significativo = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (es_digito(c)) {
            ++digitos;
            if (c != '0') significativo = true;
            if (!d.con_punto) {
                // Zeros count once a significant digit has been seen: "0050" gives 2.
                if (significativo) ++enteros_significativos;
            } else if (!significativo) {
                ++ceros_fraccion;
            }
        } else if (c == '.' && !d.con_punto) {
            d.con_punto = true;
        } else {
            break;
        }
    }
    if (digitos == 0) return std::nullopt;
    std::int64_t exponente = 0;
    if (i < s.size()) {
        if (s[i] != 'e' && s[i] != 'E') return std::nullopt;
        d.con_exponente = true;
        ++i;
        bool exp_negativo = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
            exp_negativo = s[i] == '-';
            ++i;
        }
        const std::size_t inicio = i;
        constexpr std::int64_t kTope = std::int64_t{1} << 40;
        for (; i < s.size() && es_digito(s[i]); ++i) {
            // Past kTope further digits are still consumed but no longer added, so the exponent
            // stays below about 1.1e13 and cannot overflow.
            if (exponente < kTope) exponente = exponente * 10 + (s[i] - '0');
        }
        if (i == inicio || i != s.size()) return std::nullopt;
        if (exp_negativo) exponente = -exponente;
    }
    // "123.4e2" has three integer digits, so 2 + 3 - 1 = 4, as in 1.234e4. "0.005" has none and
    // two fraction zeros, so 0 - 2 - 1 = -3, as in 5e-3.
    d.magnitud = enteros_significativos > 0 ? exponente + enteros_significativos - 1
                                            : exponente - ceros_fraccion - 1;
    return d;
}

// The double nearest to a scanned decimal. from_chars leaves the value alone when it is out
// of range, so overflow and underflow are settled here from the decimal magnitude.
double a_double(const Decimal& d) {
    double x = 0.0;
    const char* inicio = d.sin_signo.data();
    const char* fin = inicio + d.sin_signo.size();
    // The sign is left out because from_chars rejects a leading "+"; `ptr` needs no check, as the
    // scan has already accepted every character.
    const auto [ptr, ec] = std::from_chars(inicio, fin, x, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        // "1e400" has magnitude 400 and becomes infinity; "1e-400" has -400 and becomes zero.
        x = d.magnitud > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    // Negating at the end keeps the sign of zero, so "-0.0" gives -0.0.
    return d.negativo ? -x : x;
}

// "inf" or "infinity" in any case with an optional sign; sets `negativo`.
bool es_infinito(std::string_view s, bool& negativo) {
    negativo = false;
    if (!s.empty() && (s[0] == '+' || s[0] == '-')) {
        negativo = s[0] == '-';
        s.remove_prefix(1);
    }
    return igual_sin_mayusculas(s, "inf") || igual_sin_mayusculas(s, "infinity");
}

}  // namespace

std::optional<ValorCelda> numero_de_texto(std::string_view texto) {
    bool negativo = false;
    // Tested on the untrimmed text, so " inf" is not matched here, and the scanner below refuses
    // it too.
    if (es_infinito(texto, negativo)) {
        const double inf = std::numeric_limits<double>::infinity();
        return ValorCelda::real(negativo ? -inf : inf);
    }
    std::size_t inicio = 0;
    std::size_t fin = texto.size();
    while (inicio < fin && es_espacio_ascii(texto[inicio])) ++inicio;
    while (fin > inicio && es_espacio_ascii(texto[fin - 1])) --fin;
    const std::string_view s = texto.substr(inicio, fin - inicio);

    const auto d = escanear_decimal(s);
    if (!d) return std::nullopt;
    // The form decides the kind, not the value: "1e3" is the real 1000.0, "1000" a whole number.
    if (d->con_punto || d->con_exponente) return ValorCelda::real(a_double(*d));

    // from_chars takes a "-" but not a "+"; the digits after the sign are all it needs.
    const char* primero = d->negativo ? d->sin_signo.data() - 1 : d->sin_signo.data();
    // Stepping back one character for `primero` is valid because the minus sign sits directly
    // before `sin_signo` in the same text.
    const char* ultimo = d->sin_signo.data() + d->sin_signo.size();
    std::int64_t n = 0;
    const auto [ptr, ec] = std::from_chars(primero, ultimo, n);
    // "9223372036854775808" is one past the largest signed 64-bit number and ends here, while the
    // same digits with ".0" were already read as a real.
    if (ec != std::errc() || ptr != ultimo) return std::nullopt;
    return ValorCelda::entero(n);
}

std::optional<double> leer_double(const ValorCelda& valor) {
    switch (valor.tipo()) {
        // Whole numbers beyond 2^53 in size may be rounded, as a double cannot hold them all.
        case ValorCelda::Tipo::entero: return static_cast<double>(valor.como_entero());
        case ValorCelda::Tipo::real: return valor.como_real();
        case ValorCelda::Tipo::booleano: return valor.como_booleano() ? 1.0 : 0.0;
        case ValorCelda::Tipo::vacio:
        case ValorCelda::Tipo::fecha: return std::nullopt;
        case ValorCelda::Tipo::texto: break;
    }
    const std::string_view s = recortar(valor.como_texto());
    // Whole and real forms take the same path, so a digit text too long for numero_de_texto still
    // reads here, rounded to the nearest double.
    if (const auto d = escanear_decimal(s)) return a_double(*d);

    bool negativo = false;
    if (es_infinito(s, negativo)) {
        const double inf = std::numeric_limits<double>::infinity();
        return negativo ? -inf : inf;
    }
    std::string_view sin_signo = s;
    if (!sin_signo.empty() && (sin_signo[0] == '+' || sin_signo[0] == '-')) sin_signo.remove_prefix(1);
    // A sign before "nan" is accepted and dropped. The result compares unequal even to itself, so
    // callers cannot detect it with ==.
    if (igual_sin_mayusculas(sin_signo, "nan")) return std::numeric_limits<double>::quiet_NaN();
    return std::nullopt;
}

}  // namespace kestravo
