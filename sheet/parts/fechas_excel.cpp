/*
 * Turns what a date cell stores, a serial day count or ISO text, into a FechaHora. The serial path
 * splits the number into whole days and a rounded fraction, then adds both to a base date chosen
 * by date system. The text path walks the string once, left to right, with one position shared by
 * the digit reader and the separator checks, and validates the calendar date before building the
 * result. Both report unusable input as nullopt rather than by throwing.
 */
#include "sheet/parts/fechas_excel.h"

#include <charconv>
#include <cmath>

namespace kestravo {

namespace {

using namespace std::chrono;

constexpr std::int64_t kMicrosPorDia = 86'400'000'000;
constexpr std::int64_t kMilisPorDia = 86'400'000;

// Reads exactly `n` ASCII digits at `pos`, advancing it.
std::optional<int> digitos(std::string_view t, std::size_t& pos, std::size_t n) {
    // A failed read leaves `pos` where it was, as it moves only once all `n` characters have
    // proved to be digits.
    if (pos + n > t.size()) return std::nullopt;
    int valor = 0;
    for (std::size_t i = pos; i < pos + n; ++i) {
        if (t[i] < '0' || t[i] > '9') return std::nullopt;
        valor = valor * 10 + (t[i] - '0');
    }
    pos += n;
    return valor;
}

}  // namespace

bool fecha_valida(int anio, int mes, int dia) {
    if (anio < 1 || anio > 9999 || mes < 1 || mes > 12 || dia < 1) return false;
    // ok() knows month lengths and leap years: 2024-02-29 passes, 2023-02-29 does not. The casts
    // to unsigned rely on the lower bounds tested above.
    return year_month_day{year{anio}, month{static_cast<unsigned>(mes)},
                          day{static_cast<unsigned>(dia)}}
        .ok();
}

std::optional<FechaHora> fecha_de_serial(double serial, bool sistema_1904) {
    // The upper bound keeps the cast to an integer in range; serials below it that still pass the
    // year 9999 are caught after the date is computed.
    if (!std::isfinite(serial) || serial < 0 || serial > 3.0e6) return std::nullopt;
    const double dias_enteros = std::floor(serial);
    std::int64_t dias = static_cast<std::int64_t>(dias_enteros);
    // A serial near today has a resolution of about a microsecond, so its last digit is
    // noise; Excel neither takes nor shows more than milliseconds.
    std::int64_t micros =
        std::llround((serial - dias_enteros) * static_cast<double>(kMilisPorDia)) * 1000;
    // Rounding can fill the whole day: 1.9999999999 gives 86,400,000 ms, so it becomes day 2 at
    // midnight instead of day 1 at 24:00.
    if (micros >= kMicrosPorDia) {
        ++dias;
        micros -= kMicrosPorDia;
    }
    local_days base;
    if (sistema_1904) {
        base = local_days{year{1904} / January / 1};
    } else {
        // Two bases absorb the nonexistent leap day: 59 counted from 31 December and 60 counted
        // from 30 December both land on 28 February 1900, and 61 lands on 1 March.
        base = dias < 60 ? local_days{year{1899} / December / 31}
                         : local_days{year{1899} / December / 30};
    }
    const local_days fecha = base + days{dias};
    if (year_month_day{fecha}.year() > year{9999}) return std::nullopt;
    return FechaHora(fecha.time_since_epoch()) + microseconds{micros};
}

std::optional<FechaHora> fecha_iso(std::string_view t) {
    std::size_t pos = 0;
    const auto anio = digitos(t, pos, 4);
    // The size test must come before `t[pos++]`, which reads the separator and steps over it in
    // one go.
    if (!anio || pos >= t.size() || t[pos++] != '-') return std::nullopt;
    const auto mes = digitos(t, pos, 2);
    if (!mes || pos >= t.size() || t[pos++] != '-') return std::nullopt;
    const auto dia = digitos(t, pos, 2);
    if (!dia || !fecha_valida(*anio, *mes, *dia)) return std::nullopt;
    int h = 0, m = 0, s = 0;
    std::int64_t micros = 0;
    if (pos < t.size() && t[pos] == 'T') {
        ++pos;
        const auto hh = digitos(t, pos, 2);
        if (!hh || pos >= t.size() || t[pos++] != ':') return std::nullopt;
        const auto mm = digitos(t, pos, 2);
        if (!mm) return std::nullopt;
        h = *hh;
        m = *mm;
        if (pos < t.size() && t[pos] == ':') {
            ++pos;
            const auto ss = digitos(t, pos, 2);
            if (!ss) return std::nullopt;
            s = *ss;
            if (pos < t.size() && t[pos] == '.') {
                ++pos;
                std::int64_t escala = 100'000;
                const std::size_t inicio = pos;
                while (pos < t.size() && t[pos] >= '0' && t[pos] <= '9') {
                    // Digits fill microseconds from the left: ".25" adds 200,000 and 50,000. From
                    // the seventh digit on `escala` is 0, so further digits are accepted but cut
                    // off, not rounded.
                    micros += (t[pos] - '0') * escala;
                    escala /= 10;
                    ++pos;
                }
                if (pos == inicio) return std::nullopt;
            }
        }
        // 24:00 and a leap second of 60 are refused.
        if (h > 23 || m > 59 || s > 59) return std::nullopt;
    }
    if (pos < t.size() && t[pos] == 'Z') ++pos;
    // Leftover characters, such as an offset "+02:00", refuse the whole text; CellReader then
    // keeps it as plain text.
    if (pos != t.size()) return std::nullopt;
    return fecha_hora(*anio, static_cast<unsigned>(*mes), static_cast<unsigned>(*dia), h, m, s,
                      micros);
}

}  // namespace kestravo
