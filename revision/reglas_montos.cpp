#include <cmath>
#include <string>
#include <vector>

#include "revision/reglas.h"

namespace kestravo {

namespace {

// Rounding on the way to Excel and back leaves amounts a few millionths apart.
constexpr double kTolerancia = 1.00 + 1e-6;

bool difiere(double a, double b) { return std::fabs(a - b) > kTolerancia; }

std::vector<std::size_t> presentes(const Contexto& c, std::span<const std::string_view> nombres) {
    std::vector<std::size_t> columnas;
    for (const std::string_view nombre : nombres) {
        if (const auto i = c.columna(nombre)) columnas.push_back(*i);
    }
    return columnas;
}

double suma(const Contexto& c, std::size_t fila, const std::vector<std::size_t>& columnas) {
    double s = 0;
    for (const std::size_t i : columnas) s += monto(c.celda(fila, i));
    return s;
}

}  // namespace

void revisar_igv(const Contexto& c, Hallazgos& h) {
    const auto base = c.columna(c.columnas.base);
    const auto igv = c.columna(c.columnas.igv);
    if (!base || !igv) return;
    for (std::size_t f = 0; f < c.filas(); ++f) {
        const double b = monto(c.celda(f, *base));
        const ValorCelda v = c.celda(f, *igv);
        const double i = monto(v);
        if (!difiere(i, b * 0.18) || !difiere(i, b * 0.10)) continue;
        h.agregar(f, c.columnas.igv, v, Gravedad::revisar,
                  "El IGV " + texto_de_monto(i) + " no corresponde a la base imponible " +
                      texto_de_monto(b) + ": con 18 % sería " + texto_de_monto(b * 0.18) +
                      " y con 10 % sería " + texto_de_monto(b * 0.10));
    }
}

void revisar_total(const Contexto& c, Hallazgos& h) {
    const auto total = c.columna(c.columnas.total);
    if (!total) return;
    const auto sumandos = presentes(c, c.columnas.sumandos_total);
    const auto descuentos = presentes(c, c.columnas.descuentos_total);
    for (std::size_t f = 0; f < c.filas(); ++f) {
        const ValorCelda v = c.celda(f, *total);
        const double t = monto(v);
        const double s = suma(c, f, sumandos);
        const double d = suma(c, f, descuentos);
        if (!difiere(t, s - d) || !difiere(t, s + d)) continue;
        std::string mensaje = "El importe total " + texto_de_monto(t) +
                              " no coincide con la suma de sus montos: ";
        if (descuentos.empty() || d == 0) {
            mensaje += texto_de_monto(s);
        } else {
            mensaje += texto_de_monto(s - d) + " restando los descuentos, o " +
                       texto_de_monto(s + d) + " sumándolos";
        }
        h.agregar(f, c.columnas.total, v, Gravedad::revisar, std::move(mensaje));
    }
}

void revisar_moneda(const Contexto& c, Hallazgos& h) {
    const auto moneda = c.columna(c.columnas.moneda);
    if (!moneda) return;
    const auto tipo_cambio = c.columna(c.columnas.tipo_cambio);
    for (std::size_t f = 0; f < c.filas(); ++f) {
        const ValorCelda v = c.celda(f, *moneda);
        const std::string m = valor_tal_cual(v);
        const double tasa = c.monto_en(f, tipo_cambio);
        if (m == "PEN") {
            if (tasa == 0) continue;
            h.agregar(f, c.columnas.tipo_cambio, c.celda(f, *tipo_cambio), Gravedad::revisar,
                      "La moneda es PEN pero hay un tipo de cambio " + texto_de_monto(tasa) +
                          ": bórrelo o corrija la moneda");
        } else if (m.empty()) {
            // The register would be sent without a currency: doubtful at best.
            h.agregar(f, c.columnas.moneda, v, tasa > 0 ? Gravedad::revisar : Gravedad::rechazo,
                      "Falta la moneda: escriba PEN, o el código de la moneda y su tipo de cambio");
        } else if (!(tasa > 0)) {
            h.agregar(f, c.columnas.moneda, v, Gravedad::rechazo,
                      "La moneda " + m + " no es PEN: necesita un tipo de cambio mayor que 0 "
                      "(si es en soles, escriba PEN en mayúsculas)");
        }
    }
}

void revisar_renta_neta(const Contexto& c, Hallazgos& h) {
    const auto bruta = c.columna(c.columnas.renta_bruta);
    const auto neta = c.columna(c.columnas.renta_neta);
    if (!bruta || !neta) return;
    const auto deducciones = c.columna(c.columnas.deducciones);
    for (std::size_t f = 0; f < c.filas(); ++f) {
        const ValorCelda v = c.celda(f, *neta);
        const double n = monto(v);
        const double b = monto(c.celda(f, *bruta));
        const double d = c.monto_en(f, deducciones);
        if (!difiere(n, b - d)) continue;
        h.agregar(f, c.columnas.renta_neta, v, Gravedad::revisar,
                  "La renta neta " + texto_de_monto(n) + " no es la renta bruta " +
                      texto_de_monto(b) + " menos las deducciones " + texto_de_monto(d) + " (" +
                      texto_de_monto(b - d) + ")");
    }
}

void revisar_retencion(const Contexto& c, Hallazgos& h) {
    const auto impuesto = c.columna(c.columnas.impuesto_retenido);
    const auto neta = c.columna(c.columnas.renta_neta);
    const auto tasa = c.columna(c.columnas.tasa_retencion);
    if (!impuesto || !neta || !tasa) return;
    for (std::size_t f = 0; f < c.filas(); ++f) {
        const ValorCelda v = c.celda(f, *impuesto);
        const double i = monto(v);
        const double n = monto(c.celda(f, *neta));
        const double t = monto(c.celda(f, *tasa));
        const double esperado = n * t / 100;
        if (!difiere(i, esperado)) continue;
        h.agregar(f, c.columnas.impuesto_retenido, v, Gravedad::revisar,
                  "El impuesto retenido " + texto_de_monto(i) +
                      " no corresponde a la renta neta " + texto_de_monto(n) + " por la tasa " +
                      texto_de_monto(t) + " % (" + texto_de_monto(esperado) + ")");
    }
}

void revisar_boleta_sin_cliente(const Contexto& c, Hallazgos& h) {
    const auto total = c.columna(c.columnas.total);
    const auto tipo_doc = c.columna(c.columnas.tipo_doc);
    const auto numero_doc = c.columna(c.columnas.numero_doc);
    if (!total || !tipo_doc || !numero_doc) return;
    for (std::size_t f = 0; f < c.filas(); ++f) {
        if (c.tipo_cp(f) != "03") continue;
        const double soles = monto(c.celda(f, *total)) * c.a_soles(f);
        if (!(soles > 700.00)) continue;
        const std::string tipo = codigo(c.celda(f, *tipo_doc), 1);
        const ValorCelda numero = c.celda(f, *numero_doc);
        const bool identificado =
            (tipo == "1" || tipo == "4" || tipo == "6" || tipo == "7") && lleno(numero);
        if (identificado) continue;
        h.agregar(f, c.columnas.numero_doc, numero, Gravedad::revisar,
                  "Boleta de " + texto_de_monto(soles) +
                      " soles sin documento del cliente: por encima de 700.00 soles debe "
                      "anotarse su DNI u otro documento (TIPO DOC. y NUMERO DOC.)");
    }
}

}  // namespace kestravo
