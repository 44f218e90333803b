/*
 * Checks what identifies a voucher and its dates, one row per call. The functions read the
 * columns, voucher type and emission date that Contexto has already worked out, and add what they
 * find to Hallazgos. An empty cell is left to revisar_requeridos, so the other checks let it pass
 * and a gap is not reported twice. Missing fields, unreadable dates and emission dates after the
 * period are rejections; doubtful values are only marked for review.
 */
#include <algorithm>
#include <string>

#include "revision/reglas.h"

namespace kestravo {

namespace {

// The voucher types that must have a series, and a number of digits alone, in the
// register's two-digit form.
bool lleva_serie(std::string_view tipo) {
    // Exact comparison: a "1" would not match, and neither does an empty type, so a row without a
    // type skips the series and number checks.
    return tipo == "01" || tipo == "03" || tipo == "07" || tipo == "08";
}

// True for an empty text, so the caller must deal with that first; accented letters and Ñ do not
// count.
bool alfanumerico(std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

// Also true for an empty text.
bool digitos(std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// How an invoice's and a receipt's series begin: with their own letter, with E (SUNAT's
// own issuing systems: E001, EB01) or with a digit (a printed series).
struct InicioDeSerie {
    std::string_view tipo;
    // In upper case, as revisar_serie raises the typed letter before comparing.
    char letra;
    // With its article, because it goes into the message as it stands.
    std::string_view nombre;
};
// Notes (07 and 08) have no entry, so their series is checked for length and characters only.
constexpr InicioDeSerie kIniciosDeSerie[] = {
    {.tipo = "01", .letra = 'F', .nombre = "una factura"},
    {.tipo = "03", .letra = 'B', .nombre = "una boleta"},
};

std::string falta(std::string_view columna) {
    return "Falta " + std::string(columna) + ": el campo es obligatorio";
}

}  // namespace

void revisar_requeridos(const Contexto& c, std::size_t f, Hallazgos& h) {
    // An empty type can also mean that the sheet lacks the column, hence the test of the column
    // first.
    if (c.tipo_cp && c.tipo(f).empty()) {
        h.agregar(f, c.tipo_cp->nombre, c.celda(f, *c.tipo_cp), Gravedad::rechazo,
                  falta(c.tipo_cp->nombre));
    }
    if (c.serie_cp && lleva_serie(c.tipo(f)) && !lleno(c.celda(f, *c.serie_cp))) {
        h.agregar(f, c.serie_cp->nombre, c.celda(f, *c.serie_cp), Gravedad::rechazo,
                  "Falta " + std::string(c.serie_cp->nombre) +
                      ": es obligatoria para el tipo de comprobante " + c.tipo(f));
    }
    if (c.numero_cp && !lleno(c.celda(f, *c.numero_cp))) {
        h.agregar(f, c.numero_cp->nombre, c.celda(f, *c.numero_cp), Gravedad::rechazo,
                  falta(c.numero_cp->nombre));
    }
    // A date that is there but unreadable has a rule of its own.
    if (c.fecha_emision && c.emision(f).estado == Fecha::Estado::vacia) {
        h.agregar(f, c.fecha_emision->nombre, c.celda(f, *c.fecha_emision), Gravedad::rechazo,
                  falta(c.fecha_emision->nombre));
    }
}

void revisar_fechas_invalidas(const Contexto& c, std::size_t f, Hallazgos& h) {
    for (const Ubicada& columna : c.fechas) {
        const ValorCelda v = c.celda(f, columna);
        // Only a date that is present but unreadable is reported; an empty one passes here,
        // whichever column it is in.
        if (leer_fecha(v).estado != Fecha::Estado::invalida) continue;
        h.agregar(f, columna.nombre, v, Gravedad::rechazo,
                  "La fecha " + valor_tal_cual(v) +
                      " no es válida: escríbala como fecha o como dd/mm/aaaa");
    }
}

void revisar_fecha_en_periodo(const Contexto& c, std::size_t f, Hallazgos& h) {
    using namespace std::chrono;
    const Fecha& fecha = c.emision(f);
    if (!fecha.valida()) return;
    // Handed on so that a late date gets the same text and severity in registers that use only the
    // narrower rule.
    if (fecha.dia > c.ultimo_dia) {
        revisar_fecha_posterior_al_periodo(c, f, h);
        return;
    }
    // Reached only with a valid date, which is taken to mean that the emission column exists: it
    // is dereferenced unchecked.
    const auto observar = [&](std::string_view que) {
        h.agregar(f, c.fecha_emision->nombre, c.celda(f, *c.fecha_emision), Gravedad::revisar,
                  "La fecha de emisión " + texto_de_fecha(fecha.dia) + std::string(que));
    };
    // For a period starting 2024-03-01, a sale of 2024-02-29 is observed. A purchase has a year's
    // margin: 2023-03-01 passes and 2023-02-28 is observed.
    if (c.operacion == Operacion::venta && fecha.dia < c.primer_dia) {
        observar(" es anterior al periodo " + std::string(c.periodo) +
                 ": revise si la venta es de este periodo");
    } else if (c.operacion == Operacion::compra && fecha.dia < c.primer_dia - years{1}) {
        observar(" es de más de 12 meses antes del periodo " + std::string(c.periodo) +
                 ": anotado tan tarde, el comprobante puede perder el crédito fiscal del IGV; "
                 "revise si aún puede anotarse");
    }
}

void revisar_fecha_posterior_al_periodo(const Contexto& c, std::size_t f, Hallazgos& h) {
    const Fecha& fecha = c.emision(f);
    // Validity is tested again because rule tables also call this function directly. The last day
    // of the period itself is accepted.
    if (!fecha.valida() || fecha.dia <= c.ultimo_dia) return;
    h.agregar(f, c.fecha_emision->nombre, c.celda(f, *c.fecha_emision), Gravedad::rechazo,
              "La fecha de emisión " + texto_de_fecha(fecha.dia) + " es posterior al periodo " +
                  std::string(c.periodo) + ": no puede pasar del " + texto_de_fecha(c.ultimo_dia));
}

void revisar_vencimiento(const Contexto& c, std::size_t f, Hallazgos& h) {
    if (!c.fecha_vencimiento) return;
    const Fecha& emision = c.emision(f);
    if (!emision.valida()) return;
    const ValorCelda v = c.celda(f, *c.fecha_vencimiento);
    const Fecha vence = leer_fecha(v);
    // Falling due on the day of issue is normal, so only an earlier date is reported.
    if (!vence.valida() || vence.dia >= emision.dia) return;
    h.agregar(f, c.fecha_vencimiento->nombre, v, Gravedad::revisar,
              "La fecha de vencimiento " + texto_de_fecha(vence.dia) +
                  " es anterior a la fecha de emisión " + texto_de_fecha(emision.dia));
}

void revisar_serie(const Contexto& c, std::size_t f, Hallazgos& h) {
    if (!c.serie_cp || !lleva_serie(c.tipo(f))) return;
    const ValorCelda v = c.celda(f, *c.serie_cp);
    const std::string s = texto_limpio(v);
    if (s.empty()) return;  // a missing one: requerido
    // Returns after this finding, so a series of the wrong shape is not also reported for its
    // first letter.
    if (s.size() != 4 || !alfanumerico(s)) {
        h.agregar(f, c.serie_cp->nombre, v, Gravedad::revisar,
                  "La serie " + s + " no parece válida: debe tener 4 letras o dígitos (como F001)");
        return;
    }
    const auto inicio = std::find_if(std::begin(kIniciosDeSerie), std::end(kIniciosDeSerie),
                                     [&](const InicioDeSerie& i) { return i.tipo == c.tipo(f); });
    if (inicio == std::end(kIniciosDeSerie)) return;
    // Raised for the comparison only; the message keeps the letter's case. On type 01, "e001"
    // passes as E, while "b001" becomes B and is observed.
    const char primera = s[0] >= 'a' && s[0] <= 'z' ? static_cast<char>(s[0] - 'a' + 'A') : s[0];
    if (primera == inicio->letra || primera == 'E' || (primera >= '0' && primera <= '9')) return;
    const std::string de(inicio->nombre);
    h.agregar(f, c.serie_cp->nombre, v, Gravedad::revisar,
              "La serie " + s + " no es de " + de + " (tipo " + c.tipo(f) + "): la serie de " +
                  de + " empieza con " + inicio->letra + ", con E o con un dígito");
}

void revisar_numero(const Contexto& c, std::size_t f, Hallazgos& h) {
    // Other voucher types may carry letters in their number, so they are left alone.
    if (!c.numero_cp || !lleva_serie(c.tipo(f))) return;
    const ValorCelda v = c.celda(f, *c.numero_cp);
    const std::string n = texto_limpio(v);
    // "00012" passes, while "F001-12" is observed because the series was typed into the number.
    if (n.empty() || digitos(n)) return;  // a missing one: requerido
    // The series column is named as the sheet's register calls it, or in general words when there
    // is none.
    h.agregar(f, c.numero_cp->nombre, v, Gravedad::revisar,
              "El número " + n + " no es válido: en " + std::string(c.numero_cp->nombre) +
                  " van solo los dígitos del número; la serie va en " +
                  std::string(c.serie_cp ? c.serie_cp->nombre : "su propia columna"));
}

}  // namespace kestravo
