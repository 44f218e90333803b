/*
 * Builds date-times and compares cell values.
 */
#include "sheet/base/valor_celda.h"

namespace kestravo {

FechaHora fecha_hora(int anio, unsigned mes, unsigned dia, int hora, int minuto, int segundo,
                     std::int64_t microsegundo) {
    using namespace std::chrono;
    const local_days d{year{anio} / month{mes} / day{dia}};
    // The time fields are added as durations, so an hour of 25 would roll into the next day
    // instead of failing.
    return FechaHora(d.time_since_epoch()) + hours{hora} + minutes{minuto} + seconds{segundo} +
           microseconds{microsegundo};
}

bool operator==(const ValorCelda& a, const ValorCelda& b) {
    // Kinds are never converted: the whole number 5 and the real 5.0 are different values.
    if (a.tipo_ != b.tipo_) return false;
    switch (a.tipo_) {
        case ValorCelda::Tipo::vacio: return true;
        case ValorCelda::Tipo::texto: return a.texto_ == b.texto_;
        case ValorCelda::Tipo::real: return a.real_ == b.real_;
        // Dates and booleans are stored in `entero_` as well, so one integer comparison serves all
        // three kinds.
        default: return a.entero_ == b.entero_;
    }
}

}  // namespace kestravo
