/*
 * Turns single cells into the dates, codes, amounts and texts that the review compares and shows.
 * It goes through the sheet's own readers and writers, such as `leer_double` and `safe_date_str`,
 * so that a finding speaks of a cell in the register's terms. The text functions build on one
 * another: `codigo` starts from `texto_limpio`, which for anything but a text starts from
 * `valor_tal_cual`. No state is kept between calls.
 */
#include "revision/lectura.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "sheet/base/espacios.h"
#include "sheet/base/numeros.h"
#include "sheet/preparaciones.h"
#include "sheet/renderizado.h"

namespace kestravo {

namespace {

// An empty text does not count as digits; otherwise `codigo` would fill an empty cell with zeros
// and pass it off as a code.
bool solo_digitos(std::string_view t) {
    if (t.empty()) return false;
    for (const char c : t) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

std::string sin_punto_cero(std::string t) {
    if (t.ends_with(".0")) t.resize(t.size() - 2);
    return t;
}

std::string con_decimales(double x, int decimales) {
    char buf[400];  // the largest double has 309 digits
    const auto [fin, ec] = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::fixed, decimales);
    // If the conversion fails, both ends are `buf` and the text is empty.
    std::string t(buf, ec == std::errc() ? fin : buf);
    // A tiny negative amount rounds to zero without its sign.
    if (t.find_first_not_of("-0.") == std::string::npos && t.starts_with('-')) t.erase(0, 1);
    return t;
}

// A header folded for comparing names as people type them: capitals, no accents, no blanks
// and no full stops («Base Imp. Op. Grav.» → «BASEIMPOPGRAV»).
std::string plegar(std::string_view texto) {
    // The accented capitals and small letters of Latin-1, each followed by its base letter.
    static constexpr std::string_view kAcentos[][2] = {
        {"á", "A"}, {"é", "E"}, {"í", "I"}, {"ó", "O"}, {"ú", "U"}, {"ü", "U"}, {"ñ", "N"},
        {"Á", "A"}, {"É", "E"}, {"Í", "I"}, {"Ó", "O"}, {"Ú", "U"}, {"Ü", "U"}, {"Ñ", "N"},
        {"à", "A"}, {"è", "E"}, {"ì", "I"}, {"ò", "O"}, {"ù", "U"},
        {"À", "A"}, {"È", "E"}, {"Ì", "I"}, {"Ò", "O"}, {"Ù", "U"},
    };
    std::string plegado;
    for (std::size_t i = 0; i < texto.size();) {
        const std::string_view resto = texto.substr(i);
        const auto acento = std::find_if(std::begin(kAcentos), std::end(kAcentos),
                                         [&](const auto& a) { return resto.starts_with(a[0]); });
        // An accented letter is more than one byte in UTF-8, so it is matched as a whole and
        // skipped whole before single bytes are looked at.
        if (acento != std::end(kAcentos)) {
            plegado += (*acento)[1];
            i += (*acento)[0].size();
            continue;
        }
        const char c = texto[i++];
        if (c == '.' || c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
        plegado += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return plegado;
}

}  // namespace

// Tells a missing date from an unreadable one: empty cells, blank texts and a whole 0 are missing,
// while a text that is no date, any other number and a boolean are invalid.
Fecha leer_fecha(const ValorCelda& valor) {
    using namespace std::chrono;
    // `floor` drops the time of day and, unlike a cast, keeps moments before 1970 on their own
    // day.
    const auto dia_de = [](FechaHora f) { return year_month_day{floor<days>(f)}; };
    switch (valor.tipo()) {
        case ValorCelda::Tipo::vacio: return {};
        case ValorCelda::Tipo::fecha: return {Fecha::Estado::valida, dia_de(valor.como_fecha())};
        case ValorCelda::Tipo::texto: {
            const std::string_view t = recortar(valor.como_texto());
            if (t.empty()) return {};
            if (const auto f = fecha_de_texto(t)) return {Fecha::Estado::valida, dia_de(*f)};
            return {Fecha::Estado::invalida, {}};
        }
        case ValorCelda::Tipo::entero:
            // The 0 that stands for a missing date once empty cells are filled.
            if (valor.como_entero() == 0) return {};
            return {Fecha::Estado::invalida, {}};
        case ValorCelda::Tipo::real:
        case ValorCelda::Tipo::booleano: return {Fecha::Estado::invalida, {}};
    }
    return {};
}

std::string texto_de_fecha(std::chrono::year_month_day dia) {
    return safe_date_str(ValorCelda::fecha(FechaHora(std::chrono::local_days{dia}.time_since_epoch())));
}

std::string valor_tal_cual(const ValorCelda& valor) {
    switch (valor.tipo()) {
        case ValorCelda::Tipo::fecha: return safe_date_str(valor);  // as the register writes it
        case ValorCelda::Tipo::booleano: return valor.como_booleano() ? "VERDADERO" : "FALSO";
        // Only real numbers lose the ".0": 20.0 is shown as "20", but a text "1.0" stays as it was
        // typed.
        case ValorCelda::Tipo::real: return sin_punto_cero(texto_celda(valor));
        default: return texto_celda(valor);
    }
}

std::string texto_limpio(const ValorCelda& valor) {
    if (valor.es(ValorCelda::Tipo::texto)) return std::string(recortar(valor.como_texto()));
    return valor_tal_cual(valor);
}

// The ".0" is removed here once more because `texto_limpio` leaves it on texts such as "6.0".
std::string codigo(const ValorCelda& valor, std::size_t ancho) {
    std::string t = sin_punto_cero(texto_limpio(valor));
    if (!solo_digitos(t)) return t;
    const std::size_t ceros = t.find_first_not_of('0');
    // Drops leading zeros only, and only those beyond `ancho`. For one digit "006" loses two and
    // gives "6"; for two digits "000" loses one and gives "00", and "112" has none to lose and
    // stays too long.
    const std::size_t quitar = std::min(ceros == std::string::npos ? t.size() : ceros,
                                        t.size() > ancho ? t.size() - ancho : 0);
    t.erase(0, quitar);
    return rellenar_ceros(t, static_cast<int>(ancho));
}

// A 0 and a false count as filled; only empty cells and blank texts do not.
bool lleno(const ValorCelda& valor) {
    if (valor.es_vacio()) return false;
    if (valor.es(ValorCelda::Tipo::texto)) return !recortar(valor.como_texto()).empty();
    return true;
}

double monto(const ValorCelda& valor) {
    const auto x = leer_double(valor);
    // Infinities and NaN become 0 too, so sums and comparisons made with the result stay finite at
    // the start.
    return x && std::isfinite(*x) ? *x : 0.0;
}

bool texto_ilegible_como_monto(const ValorCelda& valor) {
    if (!valor.es(ValorCelda::Tipo::texto)) return false;
    const std::string_view t = recortar(valor.como_texto());
    if (t.empty() || t == "-") return false;
    // Asks the same reader as `monto`, so a text reported here is one that `monto` takes as 0.
    return !leer_double(valor).has_value();
}

std::string_view columna_parecida(const Hoja& hoja, std::span<const std::string_view> plantilla,
                                  std::string_view encabezado) {
    const std::string plegado = plegar(encabezado);
    std::string_view parecida;
    for (const std::string_view columna : plantilla) {
        // A column the sheet already has cannot be the one that was mistyped.
        if (hoja.tiene_columna(columna) || !plegado.starts_with(plegar(columna))) continue;
        // The longest name wins, so a short name that merely begins a longer one does not hide it;
        // between equal lengths the earlier in the template stays. The result points into the
        // template's text.
        if (columna.size() > parecida.size()) parecida = columna;
    }
    return parecida;
}

bool es_columna_de_la_corrida(std::string_view columna) {
    return columna == "RUC" || columna == "PERIODO" || columna == "RAZON SOCIAL EMISOR";
}

std::string texto_de_monto(double monto) { return con_decimales(monto, 2); }

// Three decimals are written even when they are zeros: 3.7 gives "3.700".
std::string texto_de_tipo_cambio(double tasa) { return con_decimales(tasa, 3); }

}  // namespace kestravo
