#pragma once

// The value of one cell as every layer passes it on, and the date-time it may hold.

#include <chrono>
#include <cstdint>
#include <string_view>

namespace kestravo {

// A calendar date and time of day to the microsecond, without time zone.
using FechaHora = std::chrono::local_time<std::chrono::microseconds>;

// Builds a FechaHora from its calendar fields; the caller ensures they are valid.
FechaHora fecha_hora(int anio, unsigned mes, unsigned dia, int hora = 0, int minuto = 0,
                     int segundo = 0, std::int64_t microsegundo = 0);

// One cell's typed value. The empty value and the empty text are different values.
//
// A text is borrowed, like std::string_view: a value read from a Hoja stays valid as
// long as that Hoja lives; a value made from a caller's string as long as that string.
class ValorCelda {
public:
    enum class Tipo : std::uint8_t { vacio, texto, entero, real, fecha, booleano };

    constexpr ValorCelda() = default;

    static constexpr ValorCelda vacio() { return ValorCelda(); }
    static constexpr ValorCelda texto(std::string_view t) {
        ValorCelda v;
        v.tipo_ = Tipo::texto;
        v.texto_ = t;
        return v;
    }
    static constexpr ValorCelda entero(std::int64_t n) {
        ValorCelda v;
        v.tipo_ = Tipo::entero;
        v.entero_ = n;
        return v;
    }
    static constexpr ValorCelda real(double x) {
        ValorCelda v;
        v.tipo_ = Tipo::real;
        v.real_ = x;
        return v;
    }
    static ValorCelda fecha(FechaHora f) {
        ValorCelda v;
        v.tipo_ = Tipo::fecha;
        v.entero_ = f.time_since_epoch().count();
        return v;
    }
    static constexpr ValorCelda booleano(bool b) {
        ValorCelda v;
        v.tipo_ = Tipo::booleano;
        v.entero_ = b ? 1 : 0;
        return v;
    }

    constexpr Tipo tipo() const { return tipo_; }
    constexpr bool es_vacio() const { return tipo_ == Tipo::vacio; }
    constexpr bool es(Tipo t) const { return tipo_ == t; }

    // Accessors: each is meaningful only for its own kind.
    constexpr std::string_view como_texto() const { return texto_; }
    constexpr std::int64_t como_entero() const { return entero_; }
    constexpr double como_real() const { return real_; }
    FechaHora como_fecha() const { return FechaHora(std::chrono::microseconds(entero_)); }
    constexpr bool como_booleano() const { return entero_ != 0; }

    // Same kind and same value; texts compare by content, reals by ==.
    friend bool operator==(const ValorCelda& a, const ValorCelda& b);

private:
    Tipo tipo_ = Tipo::vacio;
    union {
        std::int64_t entero_ = 0;
        double real_;
    };
    std::string_view texto_;
};

}  // namespace kestravo
