/*
 * Turns cell values into the text of record fields, one field per call, with no state kept between
 * calls. Where a renderer has two forms, the returning one hands an empty string to the `agregar_`
 * one, so the formatting rules live only in the latter. The whole-number and amount renderers
 * first sort out blanks, then read the value through `leer_double`, and only then format it. Dates
 * are split into calendar fields that one zero-filling helper writes. Amounts in céntimos stay
 * integers throughout, so they involve no rounding.
 */
#include "sheet/renderizado.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "sheet/base/espacios.h"
#include "sheet/base/numeros.h"

namespace kestravo {

namespace {

// Writes `valor` in decimal, zero-filled to `ancho` digits.
void agregar_campo(std::string& destino, std::int64_t valor, int ancho) {
    char buf[24];
    if (valor < 0) {
        // The sign goes before the zeros and does not count towards `ancho`: -5 at width 4 gives
        // "-0005".
        destino += '-';
        valor = -valor;  // calendar fields are far from the int64 limits
    }
    const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, valor);
    // `ancho` is a minimum: 7 at width 2 becomes "07", while 123 at width 2 is written whole.
    for (auto n = ptr - buf; n < ancho; ++n) destino += '0';
    destino.append(buf, ptr);
}

// The shortest digits that read back as `x`, laid out in fixed notation for decimal
// exponents -4..15 and in exponent notation otherwise, "1e-05" and "1.5e+16" style.
void agregar_real(std::string& destino, double x) {
    // NaN and the infinities must leave here: their `to_chars` text has no 'e', and the digit loop
    // below stops only at one.
    if (std::isnan(x)) {
        destino += "nan";
        return;
    }
    if (std::isinf(x)) {
        destino += x < 0 ? "-inf" : "inf";
        return;
    }
    char buf[32];
    const auto [fin, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    // buf holds [-]d[.ddd]e(+|-)dd[d]
    const char* p = buf;
    if (*p == '-') destino += *p++;
    // The shortest form of a double has at most 17 significant digits, so 20 places are enough.
    char digitos[20];
    int n = 0;
    // Collects the digits without the point and leaves `p` on the 'e': 1234.5 comes as
    // "1.2345e+03" and gives "12345" with `n` = 5.
    for (; *p != 'e'; ++p) {
        if (*p != '.') digitos[n++] = *p;
    }
    int exponente = 0;
    // `from_chars` accepts a minus sign but not a plus, so a '+' is stepped over and a '-' is left
    // for it to read.
    std::from_chars(p + (p[1] == '+' ? 2 : 1), fin, exponente);

    if (exponente >= -4 && exponente < 16) {
        if (exponente >= 0) {
            // 1234.5 has exponent 3, so four digits go before the point and "5" after it. When the
            // digits run out first, zeros stand in: 100.0 has the single digit "1" and becomes
            // "100.0", with a decimal always written so that a real can be told from an integer.
            const int enteros = exponente + 1;
            for (int i = 0; i < enteros; ++i) destino += i < n ? digitos[i] : '0';
            destino += '.';
            if (n > enteros) {
                destino.append(digitos + enteros, digitos + n);
            } else {
                destino += '0';
            }
        } else {
            // 0.00125 is "125" with exponent -3: two zeros follow the point, then the digits.
            destino += "0.";
            destino.append(static_cast<std::size_t>(-exponente - 1), '0');
            destino.append(digitos, digitos + n);
        }
        return;
    }
    // A single digit gets no point here, hence "1e-05" but "1.5e+16". The exponent has at least
    // two digits and takes three when it needs them.
    destino += digitos[0];
    if (n > 1) {
        destino += '.';
        destino.append(digitos + 1, digitos + n);
    }
    destino += 'e';
    destino += exponente < 0 ? '-' : '+';
    agregar_campo(destino, exponente < 0 ? -exponente : exponente, 2);
}

void agregar_fecha_hora(std::string& destino, FechaHora f) {
    using namespace std::chrono;
    // `floor` rather than a cast, which would round towards zero: one microsecond before 1970 has
    // to fall on 1969-12-31 at 23:59:59.999999, not on the next day with a negative time.
    const auto dia = floor<days>(f);
    const year_month_day ymd{dia};
    const hh_mm_ss<microseconds> hora{f - dia};
    agregar_campo(destino, static_cast<int>(ymd.year()), 4);
    destino += '-';
    agregar_campo(destino, static_cast<unsigned>(ymd.month()), 2);
    destino += '-';
    agregar_campo(destino, static_cast<unsigned>(ymd.day()), 2);
    destino += ' ';
    agregar_campo(destino, hora.hours().count(), 2);
    destino += ':';
    agregar_campo(destino, hora.minutes().count(), 2);
    destino += ':';
    agregar_campo(destino, hora.seconds().count(), 2);
    // The fraction is left out when zero and otherwise has all six digits: half a second gives
    // ".500000".
    if (const auto us = hora.subseconds().count(); us != 0) {
        destino += '.';
        agregar_campo(destino, us, 6);
    }
}

// Values whose plain text, trimmed, is "", "nan" or "NaN" count as blank for the number
// renderers. Only texts and a NaN real can have such a text.
bool es_blanco_numerico(const ValorCelda& val) {
    switch (val.tipo()) {
        case ValorCelda::Tipo::vacio: return true;
        case ValorCelda::Tipo::real: return std::isnan(val.como_real());
        case ValorCelda::Tipo::texto: {
            const std::string_view t = recortar(val.como_texto());
            return t.empty() || t == "nan" || t == "NaN";
        }
        default: return false;
    }
}

// Zero-fills the text that starts at byte `inicio` of `destino` to `ancho` characters.
void rellenar_desde(std::string& destino, std::size_t inicio, int ancho) {
    // Must come before the cast below, which would turn a negative width into a huge one.
    if (ancho <= 0) return;
    const std::size_t objetivo = static_cast<std::size_t>(ancho);
    const std::string_view texto = std::string_view(destino).substr(inicio);
    const std::size_t caracteres = contar_caracteres(texto);
    if (caracteres >= objetivo) return;
    // Unlike in `agregar_campo`, the sign counts towards the width: "-5" at width 4 becomes
    // "-005". `texto` is a view into `destino`, so everything needed from it is taken before the
    // insertion, which may move the bytes.
    const bool con_signo = !texto.empty() && (texto[0] == '+' || texto[0] == '-');
    destino.insert(inicio + (con_signo ? 1 : 0), objetivo - caracteres, '0');
}

}  // namespace

void agregar_texto_celda(std::string& destino, const ValorCelda& val) {
    switch (val.tipo()) {
        case ValorCelda::Tipo::vacio: return;
        case ValorCelda::Tipo::texto: destino += val.como_texto(); return;
        case ValorCelda::Tipo::entero: {
            char buf[24];
            const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, val.como_entero());
            destino.append(buf, ptr);
            return;
        }
        case ValorCelda::Tipo::real: agregar_real(destino, val.como_real()); return;
        case ValorCelda::Tipo::fecha: agregar_fecha_hora(destino, val.como_fecha()); return;
        case ValorCelda::Tipo::booleano: destino += val.como_booleano() ? "True" : "False"; return;
    }
}

std::string texto_celda(const ValorCelda& val) {
    std::string s;
    agregar_texto_celda(s, val);
    return s;
}

void agregar_safe_int_str(std::string& destino, const ValorCelda& val, int zeros) {
    // A blank appends nothing at all, not even the zeros of the width; so do unreadable and
    // infinite values below.
    if (es_blanco_numerico(val)) return;
    const auto x = leer_double(val);
    if (!x || !std::isfinite(*x)) return;
    const std::size_t inicio = destino.size();
    // Decimals are cut, not rounded: 12.9 gives 12 and -12.9 gives -12.
    const double entero = std::trunc(*x);
    if (entero == 0.0) {
        destino += '0';  // also for -0.5, which would otherwise keep its sign
    } else {
        // 309 integer digits at most, plus the sign.
        char buf[std::numeric_limits<double>::max_exponent10 + 4];
        const auto [ptr, ec] = std::to_chars(buf, buf + sizeof buf, entero, std::chars_format::fixed, 0);
        destino.append(buf, ptr);
    }
    // Only the text added since `inicio` is measured and filled, so what the line already held
    // does not count towards the width.
    rellenar_desde(destino, inicio, zeros);
}

std::string safe_int_str(const ValorCelda& val, int zeros) {
    std::string s;
    agregar_safe_int_str(s, val, zeros);
    return s;
}

void agregar_safe_float_str(std::string& destino, const ValorCelda& val, int precision) {
    // This fallback keeps its two decimals whatever `precision` asks for.
    constexpr std::string_view kSinValor = "0.00";
    if (es_blanco_numerico(val)) {
        destino += kSinValor;
        return;
    }
    const auto x = leer_double(val);
    if (!x) {
        destino += kSinValor;
        return;
    }
    // A cell holding a NaN real has already gone out as "0.00" above, so this serves only a NaN
    // that `leer_double` itself returns.
    if (std::isnan(*x)) {
        destino += "nan";  // never "-nan", whatever the sign bit
        return;
    }
    if (std::isinf(*x)) {
        destino += *x < 0 ? "-inf" : "inf";
        return;
    }
    if (precision < 0) precision = 6;  // as "%.*f" treats a negative precision
    // Sign, 309 integer digits, point, fraction.
    constexpr int kFijo = std::numeric_limits<double>::max_exponent10 + 4;
    constexpr int kPrecisionEnPila = 64;
    if (precision <= kPrecisionEnPila) {
        // Sign, 309 digits, point and 64 decimals make 375 characters, and the buffer holds 376.
        char buf[kFijo + kPrecisionEnPila];
        const auto [ptr, ec] =
            std::to_chars(buf, buf + sizeof buf, *x, std::chars_format::fixed, precision);
        destino.append(buf, ptr);
        return;
    }
    // A larger precision is written straight into `destino`: it grows to the worst case, takes the
    // digits and is cut back to where they end. `base` is taken after the resize because growing
    // may move the string.
    const std::size_t inicio = destino.size();
    destino.resize(inicio + static_cast<std::size_t>(kFijo) + static_cast<std::size_t>(precision));
    char* const base = destino.data() + inicio;
    const auto [ptr, ec] = std::to_chars(base, destino.data() + destino.size(), *x,
                                         std::chars_format::fixed, precision);
    destino.resize(inicio + static_cast<std::size_t>(ptr - base));
}

std::string safe_float_str(const ValorCelda& val, int precision) {
    std::string s;
    agregar_safe_float_str(s, val, precision);
    return s;
}

void agregar_safe_date_str(std::string& destino, const ValorCelda& val) {
    // Texts are not parsed here, even those that look like dates: a column of typed dates has to
    // go through `convertir_columna_fecha` first.
    if (!val.es(ValorCelda::Tipo::fecha)) return;
    using namespace std::chrono;
    const year_month_day ymd{floor<days>(val.como_fecha())};
    agregar_campo(destino, static_cast<unsigned>(ymd.day()), 2);
    destino += '/';
    agregar_campo(destino, static_cast<unsigned>(ymd.month()), 2);
    destino += '/';
    agregar_campo(destino, static_cast<int>(ymd.year()), 4);
}

std::string safe_date_str(const ValorCelda& val) {
    std::string s;
    agregar_safe_date_str(s, val);
    return s;
}

void agregar_rellenar_ceros(std::string& destino, std::string_view texto, int ancho) {
    const std::size_t inicio = destino.size();
    destino += texto;
    rellenar_desde(destino, inicio, ancho);
}

std::string rellenar_ceros(std::string_view texto, int ancho) {
    std::string s;
    agregar_rellenar_ceros(s, texto, ancho);
    return s;
}

std::string texto_de_centimos(std::int64_t centimos) {
    const bool negativo = centimos < 0;
    // Negating in unsigned arithmetic also works for the lowest int64, whose magnitude does not
    // fit in a signed one.
    const std::uint64_t n = negativo ? 0 - static_cast<std::uint64_t>(centimos)
                                     : static_cast<std::uint64_t>(centimos);
    char buf[32];
    // The sign is printed apart because `n / 100` is 0 for amounts under one unit and could not
    // carry it. The two-digit remainder keeps 7 céntimos as ".07".
    std::snprintf(buf, sizeof buf, "%s%llu.%02llu", negativo ? "-" : "",
                  static_cast<unsigned long long>(n / 100), static_cast<unsigned long long>(n % 100));
    return buf;
}

}  // namespace kestravo
