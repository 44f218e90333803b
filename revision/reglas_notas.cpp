#include <array>
#include <chrono>
#include <string>

#include "registers/ventas.h"
#include "revision/reglas.h"

namespace kestravo {

namespace {

// Credit and debit notes, of the country's documents and of foreign ones.
bool modifica_otro(std::string_view tipo) {
    return tipo == "07" || tipo == "08" || tipo == "87" || tipo == "88" || tipo == "97" ||
           tipo == "98";
}

// Credit notes: SUNAT's types 07, 87 and 97.
bool es_nota_de_credito(std::string_view tipo) {
    return tipo == "07" || tipo == "87" || tipo == "97";
}

// The day the sales conversion reads of a date cell: one it cannot read is left empty
// and then filled with 0, which is 1 January 1970.
std::chrono::year_month_day dia_preparado(const Fecha& fecha) {
    return fecha.valida() ? fecha.dia : std::chrono::year_month_day{std::chrono::sys_days{}};
}

}  // namespace

void revisar_referencia(const Contexto& c, std::size_t f, Hallazgos& h) {
    if (!modifica_otro(c.tipo(f))) return;
    std::array<const Ubicada*, 4> faltan{};
    std::size_t n = 0;
    for (std::size_t i = 0; i < c.referencia.size(); ++i) {
        if (!c.referencia[i]) continue;
        const ValorCelda v = c.celda(f, *c.referencia[i]);
        // The first is the modified document's date: an unreadable one is not a missing one,
        // it has a rule of its own.
        const bool falta_dato = i == 0 ? leer_fecha(v).estado == Fecha::Estado::vacia : !lleno(v);
        if (falta_dato) faltan[n++] = &*c.referencia[i];
    }
    if (n == 0) return;
    // One observation for the note, on the first missing column: the fields are one fact,
    // the document it modifies.
    std::string mensaje = n == 1 ? "Falta " : "Faltan ";
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) mensaje += i + 1 == n ? " y " : ", ";
        mensaje += faltan[i]->nombre;
    }
    mensaje += ": el comprobante de tipo " + c.tipo(f) +
               " debe indicar la fecha, el tipo, la serie y el número del comprobante que "
               "modifica";
    h.agregar(f, faltan[0]->nombre, c.celda(f, *faltan[0]), Gravedad::rechazo, mensaje);
}

void revisar_signo_nota(const Contexto& c, std::size_t f, Hallazgos& h) {
    if (!es_nota_de_credito(c.tipo(f))) return;
    for (const std::optional<Ubicada>* columna : {&c.total, &c.base, &c.igv}) {
        if (!*columna) continue;
        const ValorCelda v = c.celda(f, **columna);
        const double m = monto(v);
        if (!(m > 0)) continue;
        h.agregar(f, (*columna)->nombre, v, Gravedad::revisar,
                  "La nota de crédito tiene " + std::string((*columna)->nombre) + " " +
                      texto_de_monto(m) +
                      " en positivo: en los registros de SUNAT una nota de crédito lleva sus "
                      "montos en negativo; escríbalos con signo menos");
        return;
    }
}

void revisar_nota_otro_periodo(const Contexto& c, std::size_t f, Hallazgos& h) {
    if (!c.tipo_cp || !c.referencia[0]) return;
    if (!ventas_es_nota_de_credito(c.celda(f, *c.tipo_cp))) return;
    const Ubicada& columna = *c.referencia[0];
    const Fecha& emision = c.emision(f);
    const ValorCelda v = c.celda(f, columna);
    const Fecha referencia = leer_fecha(v);
    if (!ventas_referencia_de_otro_mes(dia_preparado(emision), dia_preparado(referencia))) return;
    std::string mensaje = "La nota de crédito ";
    if (!referencia.valida()) {
        mensaje += "no tiene una " + std::string(columna.nombre) + " válida";
    } else if (!emision.valida()) {
        mensaje += "no tiene una fecha de emisión válida";
    } else {
        mensaje += "modifica un comprobante del " + texto_de_fecha(referencia.dia) +
                   ", de otro mes que su emisión (" + texto_de_fecha(emision.dia) + ")";
    }
    mensaje += ": el registro la anota con la base imponible, el IGV y sus descuentos en 0.00; "
               "compárela con la propuesta de SUNAT";
    h.agregar(f, columna.nombre, v, Gravedad::revisar, mensaje);
}

}  // namespace kestravo
