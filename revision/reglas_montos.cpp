/*
 * Compares the amounts of one row with each other and records an observation where they disagree.
 * A rule returns without a word when a column it needs is absent from the sheet, so the optional
 * columns are tested before they are dereferenced. It then reads its cells as numbers, works out
 * the expected figure and, if the row does not fit, adds at most one observation, placed on the
 * cell to look at. The rules keep no state between calls and none relies on another having run.
 */
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "revision/reglas.h"
#include "revision/tasas_igv.h"
#include "sheet/base/espacios.h"

namespace kestravo {

namespace {

// Rounding on the way to Excel and back leaves amounts a few millionths apart.
constexpr double kTolerancia = 1.00 + 1e-6;

// The limit itself still agrees: 100.00 against 101.00 passes, 101.01 does not.
bool difiere(double a, double b) { return std::fabs(a - b) > kTolerancia; }

// An empty list of columns adds up to exactly 0, which revisar_total relies on when it tests for
// discounts.
double suma(const Contexto& c, std::size_t fila, const std::vector<Ubicada>& columnas) {
    double s = 0;
    for (const Ubicada& u : columnas) s += monto(c.celda(fila, u));
    return s;
}

}  // namespace

void revisar_igv(const Contexto& c, std::size_t f, Hallazgos& h) {
    // An amount the register cannot read is observed as such: its sums say nothing.
    if (!c.base || !c.igv || c.monto_ilegible(f)) return;
    const double b = monto(c.celda(f, *c.base));
    // The ISC is charged before the IGV, which is then charged on both.
    const double isc = c.monto_en(f, c.isc);
    // Both the check and the message start from this sum: a base of 1000.00 with an ISC of 100.00
    // is taxed on 1100.00.
    const double gravado = b + isc;
    const ValorCelda v = c.celda(f, *c.igv);
    const double i = monto(v);
    // The rate is the one of the document's month; the run's when its date cannot tell.
    const Fecha& emision = c.emision(f);
    const std::chrono::year_month mes = emision.valida()
                                            ? emision.dia.year() / emision.dia.month()
                                            : c.primer_dia.year() / c.primer_dia.month();
    const auto rige = [&](const TasaIgv& t) { return t.rige_en(mes); };
    // More than one rate can be in force in a month, and the row does not say which applies, so
    // matching one of them is enough. With 1100.00 taxed at a rate of 0.18, the IGV expected is
    // 198.00 and anything from 197.00 to 199.00 passes.
    if (std::any_of(kTasasIgv.begin(), kTasasIgv.end(),
                    [&](const TasaIgv& t) { return rige(t) && !difiere(i, gravado * t.tasa); })) {
        return;
    }
    std::string mensaje = "El IGV " + texto_de_monto(i) + " no corresponde a la base imponible " +
                          texto_de_monto(b);
    if (isc != 0) {
        mensaje += " más el ISC " + texto_de_monto(isc) + " (" + texto_de_monto(gravado) + ")";
    }
    mensaje += ":";
    // Counted before the loop so that it can tell the last rate, which is joined with " y" where
    // the earlier ones take a comma.
    const auto rigen =
        static_cast<std::size_t>(std::count_if(kTasasIgv.begin(), kTasasIgv.end(), rige));
    std::size_t dichas = 0;
    for (const TasaIgv& t : kTasasIgv) {
        if (!rige(t)) continue;
        if (dichas > 0) mensaje += dichas + 1 == rigen ? " y" : ",";
        mensaje += " con " + std::string(t.porcentaje) + " sería " +
                   texto_de_monto(gravado * t.tasa);
        ++dichas;
    }
    h.agregar(f, c.igv->nombre, v, Gravedad::revisar, mensaje);
}

void revisar_total(const Contexto& c, std::size_t f, Hallazgos& h) {
    if (!c.total || c.monto_ilegible(f) || c.suma_mal_nombrada) return;
    const ValorCelda v = c.celda(f, *c.total);
    const double t = monto(v);
    const double s = suma(c, f, c.sumandos_total);
    const double d = suma(c, f, c.descuentos_total);
    // Discounts may be typed as positive or negative amounts, so either reading is accepted: with
    // addends of 118.00, a total of 108.00 fits a discount typed as 10.00 (s - d) or as -10.00 (s
    // + d).
    if (!difiere(t, s - d) || !difiere(t, s + d)) return;
    std::string mensaje =
        "El importe total " + texto_de_monto(t) + " no coincide con la suma de sus montos: ";
    // Without discounts both readings give the same figure, so it is told once.
    if (d == 0) {
        mensaje += texto_de_monto(s);
    } else {
        mensaje += texto_de_monto(s - d) + " restando los descuentos, o " + texto_de_monto(s + d) +
                   " sumándolos";
    }
    h.agregar(f, c.total->nombre, v, Gravedad::revisar, mensaje);
}

void revisar_moneda(const Contexto& c, std::size_t f, Hallazgos& h) {
    if (c.operacion == Operacion::compra) {
        // No currency column: a rate is what makes the register write USD.
        if (!c.tipo_cambio) return;
        const ValorCelda v = c.celda(f, *c.tipo_cambio);
        // Compared exactly, not with difiere, whose tolerance would take a real rate such as 1.08
        // for 1.
        if (monto(v) != 1.0) return;
        h.agregar(f, c.tipo_cambio->nombre, v, Gravedad::revisar,
                  "El tipo de cambio es " + texto_de_tipo_cambio(1.0) +
                      ": con él, el registro anota el comprobante en dólares (USD). ¿Está en "
                      "soles? Entonces deje vacío el tipo de cambio");
        return;
    }
    if (!c.moneda) return;
    const ValorCelda v = c.celda(f, *c.moneda);
    const std::string tal_cual = valor_tal_cual(v);
    // A view into tal_cual, which has to outlive it. The two lengths differ only when there was
    // something to trim, and a cell of blanks alone counts as empty, so that case is tested first.
    const std::string_view m = recortar(tal_cual);
    const double tasa = c.monto_en(f, c.tipo_cambio);
    if (m.empty()) {
        // The register would be sent without a currency: doubtful at best.
        h.agregar(f, c.moneda->nombre, v, tasa > 0 ? Gravedad::revisar : Gravedad::rechazo,
                  "Falta la moneda: escriba PEN, o el código de la moneda y su tipo de cambio");
    } else if (m.size() != tal_cual.size()) {
        h.agregar(f, c.moneda->nombre, v, Gravedad::rechazo,
                  "La moneda " + std::string(m) +
                      " tiene espacios antes o después: el registro la escribe con ellos y SUNAT "
                      "no la reconoce; bórrelos");
    } else if (m == "PEN") {
        if (tasa == 0) return;  // without the column there is no rate either
        h.agregar(f, c.tipo_cambio->nombre, c.celda(f, *c.tipo_cambio), Gravedad::revisar,
                  "La moneda es PEN pero hay un tipo de cambio " + texto_de_tipo_cambio(tasa) +
                      ": bórrelo o corrija la moneda");
    } else if (!(tasa > 0)) {
        // Capitals matter in the comparison with PEN, so "pen" without a rate ends up here, hence
        // the hint in the message. A negative rate is no better than none.
        h.agregar(f, c.moneda->nombre, v, Gravedad::rechazo,
                  "La moneda " + tal_cual +
                      " no es PEN: necesita un tipo de cambio mayor que 0 (si es en soles, "
                      "escriba PEN en mayúsculas)");
    }
}

void revisar_renta_neta(const Contexto& c, std::size_t f, Hallazgos& h) {
    if (!c.renta_bruta || !c.renta_neta) return;
    const ValorCelda v = c.celda(f, *c.renta_neta);
    const double n = monto(v);
    const double b = monto(c.celda(f, *c.renta_bruta));
    const double d = c.monto_en(f, c.deducciones);
    // With a gross of 3000.00 and deductions of 500.00, a net from 2499.00 to 2501.00 passes.
    if (!difiere(n, b - d)) return;
    h.agregar(f, c.renta_neta->nombre, v, Gravedad::revisar,
              "La renta neta " + texto_de_monto(n) + " no es la renta bruta " + texto_de_monto(b) +
                  " menos las deducciones " + texto_de_monto(d) + " (" + texto_de_monto(b - d) + ")");
}

void revisar_retencion(const Contexto& c, std::size_t f, Hallazgos& h) {
    if (!c.impuesto_retenido || !c.renta_neta || !c.tasa_retencion) return;
    const ValorCelda v = c.celda(f, *c.impuesto_retenido);
    const double i = monto(v);
    const double n = monto(c.celda(f, *c.renta_neta));
    const double t = monto(c.celda(f, *c.tasa_retencion));
    // The sheet's rate is in percent, unlike the fraction in kTasasIgv: 1500.00 at 8 gives 120.00.
    const double esperado = n * t / 100;
    if (!difiere(i, esperado)) return;
    h.agregar(f, c.impuesto_retenido->nombre, v, Gravedad::revisar,
              "El impuesto retenido " + texto_de_monto(i) + " no corresponde a la renta neta " +
                  texto_de_monto(n) + " por la tasa " + texto_de_monto(t) + " % (" +
                  texto_de_monto(esperado) + ")");
}

void revisar_boleta_sin_cliente(const Contexto& c, std::size_t f, Hallazgos& h) {
    if (!c.total || !c.tipo_doc || !c.numero_doc || c.tipo(f) != "03") return;
    // The limit is in soles, so the total is converted first: 200.00 at a factor of 3.75 is 750.00
    // and needs a document, while exactly 700.00 does not.
    const double soles = monto(c.celda(f, *c.total)) * c.a_soles(f);
    if (!(soles > 700.00)) return;
    const std::string& tipo = c.tipo_documento(f);
    const ValorCelda numero = c.celda(f, *c.numero_doc);
    // Type and number are both required: a number beside another type, or beside none, is still
    // observed, and on the number's cell.
    if ((tipo == "1" || tipo == "4" || tipo == "6" || tipo == "7") && lleno(numero)) return;
    h.agregar(f, c.numero_doc->nombre, numero, Gravedad::revisar,
              "Boleta de " + texto_de_monto(soles) +
                  " soles sin documento del cliente: por encima de 700.00 soles debe anotarse "
                  "su DNI u otro documento (TIPO DOC. y NUMERO DOC.)");
}

}  // namespace kestravo
