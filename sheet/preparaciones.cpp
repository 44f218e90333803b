#include "sheet/preparaciones.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "sheet/base/espacios.h"
#include "sheet/base/fallo.h"
#include "sheet/renderizado.h"

namespace kestravo {

namespace {

// The normalised form of a column value's text `t`. Always a piece of `t`: the ".0" before
// a final line feed goes together with the line feed, which trimming would drop anyway.
std::string_view normalizar_texto(std::string_view t) {
    if (t.ends_with(".0")) {
        t.remove_suffix(2);
        if (t == "nan") return {};
    } else if (t.ends_with(".0\n")) {
        t.remove_suffix(3);  // "nan\n" is not "nan", so no check here
    } else if (t == "nan") {
        return {};
    }
    return recortar(t);
}

// Distinct values of a column whose text is stored once: a code column (TIPO CP 1, TIPO
// DOC. 6) repeats a few numbers over a million rows; a column whose values all differ stops
// being remembered here.
constexpr std::size_t kValoresRecordados = 256;

void normalizar_columna(Hoja& hoja, std::size_t columna, std::string& buffer) {
    struct Visto {
        ValorCelda::Tipo tipo;
        std::size_t fila;  // the first row that held it
    };
    std::unordered_map<std::uint64_t, Visto> vistos;  // by payload
    for (std::size_t fila = 0; fila < hoja.num_filas(); ++fila) {
        const ValorCelda v = hoja.celda(fila, columna);
        if (v.es(ValorCelda::Tipo::texto)) {
            const std::string_view original = v.como_texto();
            const std::string_view t = normalizar_texto(original);
            // Most texts are already clean; leave them in place rather than store a copy.
            if (t.size() != original.size()) hoja.fijar_celda(fila, columna, ValorCelda::texto(t));
            continue;
        }
        // Any other value's text depends on the value alone.
        const std::uint64_t payload = payload_de(v);
        const auto visto = vistos.find(payload);
        if (visto != vistos.end() && visto->second.tipo == v.tipo()) {
            hoja.copiar_celda(fila, columna, visto->second.fila);
            continue;
        }
        hoja.fijar_celda(fila, columna, ValorCelda::texto(texto_normalizado(v, buffer)));
        if (visto == vistos.end() && vistos.size() < kValoresRecordados) vistos.emplace(payload, Visto{v.tipo(), fila});
    }
}

// ---- Reading a date text ----

class Lector {
public:
    explicit Lector(std::string_view s) : s_(s) {}

    bool fin() const { return i_ == s_.size(); }
    std::size_t posicion() const { return i_; }
    bool literal(char c) {
        if (i_ < s_.size() && s_[i_] == c) {
            ++i_;
            return true;
        }
        return false;
    }
    // `min` to `max` digits with no further digit after them.
    std::optional<int> numero(std::size_t min, std::size_t max) {
        std::size_t n = 0;
        int valor = 0;
        while (n < max && i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9') {
            valor = valor * 10 + (s_[i_] - '0');
            ++i_;
            ++n;
        }
        if (n < min || (i_ < s_.size() && s_[i_] >= '0' && s_[i_] <= '9')) return std::nullopt;
        return valor;
    }
    std::size_t blancos() {
        const std::size_t inicio = i_;
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
        return i_ - inicio;
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;
};

// "H:MM", "H:MM:SS" or "H:MM:SS.f" with one to six fraction digits, up to the end.
std::optional<std::chrono::microseconds> leer_hora(Lector& l) {
    const auto h = l.numero(1, 2);
    if (!h || !l.literal(':')) return std::nullopt;
    const auto m = l.numero(2, 2);
    if (!m) return std::nullopt;
    int s = 0;
    std::int64_t us = 0;
    if (l.literal(':')) {
        const auto seg = l.numero(2, 2);
        if (!seg) return std::nullopt;
        s = *seg;
        if (l.literal('.')) {
            const std::size_t antes = l.posicion();
            const auto fraccion = l.numero(1, 6);
            if (!fraccion) return std::nullopt;
            us = *fraccion;
            for (std::size_t n = l.posicion() - antes; n < 6; ++n) us *= 10;
        }
    }
    if (!l.fin() || *h > 23 || *m > 59 || s > 59) return std::nullopt;
    return std::chrono::hours{*h} + std::chrono::minutes{*m} + std::chrono::seconds{s} +
           std::chrono::microseconds{us};
}

std::optional<FechaHora> armar(int anio, int mes, int dia, std::chrono::microseconds hora) {
    using namespace std::chrono;
    if (anio < 1 || mes < 1 || dia < 1) return std::nullopt;
    const year_month_day ymd{year{anio}, month{static_cast<unsigned>(mes)},
                             day{static_cast<unsigned>(dia)}};
    if (!ymd.ok()) return std::nullopt;
    return FechaHora(local_days{ymd}.time_since_epoch()) + hora;
}

}  // namespace

std::optional<FechaHora> fecha_de_texto(std::string_view texto) {
    Lector l(texto);
    const auto primero = l.numero(1, 4);
    if (!primero) return std::nullopt;
    const std::size_t cifras = l.posicion();
    int anio = 0;
    int mes = 0;
    int dia = 0;
    bool iso = false;
    if (l.literal('/')) {
        const auto m = l.numero(1, 2);
        if (!m || !l.literal('/')) return std::nullopt;
        const auto a = l.numero(4, 4);
        if (!a || cifras > 2) return std::nullopt;
        dia = *primero;
        mes = *m;
        anio = *a;
    } else if (l.literal('-')) {
        if (cifras != 4) return std::nullopt;
        const auto m = l.numero(2, 2);
        if (!m || !l.literal('-')) return std::nullopt;
        const auto d = l.numero(2, 2);
        if (!d) return std::nullopt;
        anio = *primero;
        mes = *m;
        dia = *d;
        iso = true;
    } else {
        return std::nullopt;
    }
    std::chrono::microseconds hora{0};
    if (!l.fin()) {
        const bool separado = (iso && l.literal('T')) || l.blancos() > 0;
        if (!separado) return std::nullopt;
        const auto h = leer_hora(l);
        if (!h) return std::nullopt;
        hora = *h;
    }
    return armar(anio, mes, dia, hora);
}

std::string_view texto_normalizado(const ValorCelda& valor, std::string& buffer) {
    if (valor.es(ValorCelda::Tipo::texto)) return normalizar_texto(valor.como_texto());
    buffer.clear();
    agregar_texto_celda(buffer, valor);
    return normalizar_texto(buffer);
}

void normalizar_columnas_texto(Hoja& hoja, const std::vector<std::string_view>& columnas_texto,
                               bool solo_presentes) {
    std::string buffer;
    for (const std::string_view nombre : columnas_texto) {
        const auto columna = hoja.indice(nombre);
        if (!columna) {
            if (solo_presentes) continue;
            throw Fallo::columna_faltante(nombre);
        }
        normalizar_columna(hoja, *columna, buffer);
    }
}

void convertir_columna_fecha(Hoja& hoja, std::string_view nombre) {
    const std::size_t columna = hoja.indice_requerido(nombre);
    for (std::size_t fila = 0; fila < hoja.num_filas(); ++fila) {
        const ValorCelda v = hoja.celda(fila, columna);
        if (v.es(ValorCelda::Tipo::fecha) || v.es_vacio()) continue;
        std::optional<FechaHora> fecha;
        if (v.es(ValorCelda::Tipo::texto)) fecha = fecha_de_texto(recortar(v.como_texto()));
        hoja.fijar_celda(fila, columna, fecha ? ValorCelda::fecha(*fecha) : ValorCelda::vacio());
    }
}

}  // namespace kestravo
