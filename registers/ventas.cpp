/*
 * Converts a sales sheet into record lines of 33 fields, with one step of its own before the lines
 * are built: each row gets four calculated amounts, copied from its source columns or set to zero
 * for a credit note whose reference date falls in another month. The dates must be converted
 * before that step, which compares them, and the calculated columns must exist before the field
 * table is bound to the sheet.
 */
#include "registers/ventas.h"

#include <chrono>
#include <string_view>
#include <vector>

#include "registers/campos_comunes.h"
#include "registers/etapa_de_filas.h"
#include "sheet/base/espacios.h"
#include "sheet/base/fallo.h"
#include "sheet/preparaciones.h"
#include "sheet/renderizado.h"

namespace kestravo {

namespace {

Campo texto(std::string_view columna, ValorCelda defecto = ValorCelda::vacio()) {
    return {.columna = columna, .render = Render::texto, .defecto = defecto};
}
Campo recortado(std::string_view columna) {
    return {.columna = columna, .render = Render::texto_recortado};
}
Campo monto(std::string_view columna) {
    return {.columna = columna, .render = Render::monto, .defecto = kCero};
}
Campo fecha(std::string_view columna) {
    return {.columna = columna, .render = Render::fecha, .estricta = true};
}

// Stands in when the sheet has no MONEDA column, for field 27 and the rate rule alike, so such a
// row is written in "PEN" with no rate.
constexpr ValorCelda kMonedaLocal = ValorCelda::texto("PEN");

// The rate is written exactly when the currency written in its field is not "PEN".
void tipo_cambio_si_no_es_pen(std::string& d, const ValorCelda& tipo_cambio, const Fila& fila) {
    // The comparison is exact: "pen" counts as another currency and gets its rate, with three
    // decimals.
    if (texto_celda(fila.get("MONEDA", kMonedaLocal)) != "PEN") {
        agregar_safe_float_str(d, tipo_cambio, 3);
    }
}

// SUNAT's identity-document table has letter codes besides the digits. A text cell holding
// one of them, in either case and with blanks around, gives the letter in capitals; every
// other value is a one-digit code, so "-", an empty cell and any other text give nothing.
void tipo_doc_letra_o_codigo(std::string& d, const ValorCelda& tipo_doc, const Fila&) {
    if (tipo_doc.es(ValorCelda::Tipo::texto)) {
        const std::string_view t = recortar(tipo_doc.como_texto());
        // Any other length becomes '\0', which is in neither range and so falls through to the
        // numeric code; " b " gives "B", while "AB" goes to the code.
        const char c = t.size() == 1 ? t[0] : '\0';
        if (c >= 'A' && c <= 'G') {
            d += c;
            return;
        }
        if (c >= 'a' && c <= 'g') {
            d += static_cast<char>(c - 'a' + 'A');
            return;
        }
    }
    agregar_safe_int_str(d, tipo_doc, 1);
}

// Fields 15 to 18 read calculated columns, not the source amounts the adjustment starts from. They
// are not strict, so if those columns are absent each is written from kCero without a failure.
const std::array<Campo, 33> kCampos = {{
    /*  1 */ texto("RUC"),
    /*  2 */ texto("RAZON SOCIAL EMISOR"),
    /*  3 */ texto("PERIODO"),
    /*  4 */ constante(""),
    /*  5 */ fecha("FECHA EMISION"),
    /*  6 */ fecha("FECHA VTO"),
    /*  7 */ {.columna = "TIPO CP", .render = Render::codigo, .ancho = 2, .estricta = true},
    /*  8 */ texto("SERIE CP"),
    /*  9 */ texto("NUMERO CP"),
    /* 10 */ constante(""),
    /* 11 */ {.columna = "TIPO DOC.", .render = Render::especial, .defecto = ValorCelda::texto("6"),
              .especial = tipo_doc_letra_o_codigo},
    /* 12 */ recortado("NUMERO DOC."),
    /* 13 */ recortado("RAZON SOCIAL"),
    /* 14 */ monto("VALOR FACTURADO EXP."),
    /* 15 */ monto("BASE IMP GRAV CALCULADA"),
    /* 16 */ monto("DSCTO BASE IMP CALCULADA"),
    /* 17 */ monto("IGV CALCULADO"),
    /* 18 */ monto("DSCTO IGV CALCULADO"),
    /* 19 */ monto("IMPORTE TOTAL OP EX"),
    /* 20 */ monto("IMPORTE TOTAL OP INAF"),
    /* 21 */ monto("ISC"),
    /* 22 */ monto("BASE IMP OP GRAV ARROZ"),
    /* 23 */ monto("IMP ARROZ"),
    /* 24 */ monto("ICBPER"),
    /* 25 */ monto("OTROS"),
    /* 26 */ monto("IMPORTE TOTAL CP"),
    /* 27 */ texto("MONEDA", kMonedaLocal),
    /* 28 */ {.columna = "TIPO CAMBIO", .render = Render::especial, .defecto = kCero,
              .especial = tipo_cambio_si_no_es_pen},
    /* 29 */ fecha("FECHA REF CP"),
    /* 30 */ {.columna = "TIPO REF CP", .render = Render::codigo, .ancho = 2},
    /* 31 */ texto("SERIE REF CP"),
    /* 32 */ {.columna = "NUMERO REF CP", .render = Render::entero},
    /* 33 */ constante(""),
}};

// What the amount adjustment reads of every row, besides the dates.
constexpr std::array<std::string_view, 5> kColumnasDelAjuste = {
    "TIPO CP", "BASE IMP OP GRAV", "DSCTO BASE IMPONIBLE", "IGV", "DSCTO IGV"};

constexpr std::array<std::string_view, 3> kColumnasFecha = {"FECHA EMISION", "FECHA VTO",
                                                            "FECHA REF CP"};

const std::vector<std::string_view> kColumnasTexto = {"SERIE CP", "NUMERO CP", "NUMERO DOC.",
                                                      "RAZON SOCIAL", "RUC"};

// A prepared date: a date-time, or the whole number 0 for a missing one, which reads as
// 1 January 1970.
std::chrono::year_month_day dia_de(const ValorCelda& v) {
    using namespace std::chrono;
    const FechaHora f = v.es(ValorCelda::Tipo::fecha) ? v.como_fecha() : FechaHora{};
    return year_month_day{floor<days>(f)};
}

void ajustar_notas_de_credito(Hoja& hoja) {
    if (hoja.num_filas() == 0) {
        throw Fallo(TipoFallo::valor_invalido,
                    "La hoja de ventas no tiene filas de datos: solo hay encabezados, no hay "
                    "comprobantes que convertir.");
    }
    std::array<std::size_t, 4> calculadas{};
    for (std::size_t fila = 0; fila < hoja.num_filas(); ++fila) {
        const auto valores = ventas_calcular_valores(hoja.fila(fila));
        // Row 0 is evaluated before the columns are added, so a source column it finds missing
        // fails with the sheet's columns unchanged. The indexes then serve the later rows too.
        if (fila == 0) {
            for (std::size_t i = 0; i < calculadas.size(); ++i) {
                calculadas[i] = hoja.asegurar_columna(kColumnasCalculadas[i]);
            }
        }
        for (std::size_t i = 0; i < calculadas.size(); ++i) {
            hoja.fijar_celda(fila, calculadas[i], valores[i]);
        }
    }
}

}  // namespace

std::span<const Campo> campos_ventas() { return kCampos; }

std::span<const std::string_view> columnas_normalizadas_ventas() { return kColumnasTexto; }

std::vector<std::string_view> columnas_necesarias_ventas() {
    // Dates come first because `generar_ventas` converts them first; the adjustment's columns
    // follow in the order it reads them.
    std::vector<std::string_view> columnas(kColumnasFecha.begin(), kColumnasFecha.end());
    columnas.insert(columnas.end(), kColumnasDelAjuste.begin(), kColumnasDelAjuste.end());
    return columnas;
}

// The match is on text alone: a numeric 7 or the text "7" is not a credit note here.
bool ventas_es_nota_de_credito(const ValorCelda& tipo_cp) {
    return tipo_cp.es(ValorCelda::Tipo::texto) && tipo_cp.como_texto() == "07";
}

bool ventas_referencia_de_otro_mes(std::chrono::year_month_day emision,
                                   std::chrono::year_month_day referencia) {
    // The year counts too: March 2023 and March 2024 differ, as do 31 January and 1 February, but
    // 1 and 31 March of one year do not.
    return emision.year() != referencia.year() || emision.month() != referencia.month();
}

// A credit note with no reference date is compared as if it referred to January 1970, so it is
// zeroed unless its issue date also reads as that month. The dates are read only when the type
// matches.
bool ventas_anota_en_cero(const Fila& row) {
    return ventas_es_nota_de_credito(row.valor(kColumnasDelAjuste[0])) &&
           ventas_referencia_de_otro_mes(dia_de(row.valor("FECHA EMISION")),
                                         dia_de(row.valor("FECHA REF CP")));
}

std::array<ValorCelda, 4> ventas_calcular_valores(const Fila& row) {
    if (ventas_anota_en_cero(row)) {
        const ValorCelda cero = ValorCelda::real(0.0);
        return {cero, cero, cero, cero};
    }
    // Positions pair with `kColumnasCalculadas` and entry 0 is the type, so reordering
    // `kColumnasDelAjuste` would move amounts into the wrong columns.
    return {row.valor(kColumnasDelAjuste[1]), row.valor(kColumnasDelAjuste[2]),
            row.valor(kColumnasDelAjuste[3]), row.valor(kColumnasDelAjuste[4])};
}

std::string ventas_fila_a_txt(const Fila& row) { return linea_de_fila(kCampos, row); }

bool generar_ventas(Hoja& hoja, Avisos& avisos, DestinoDeLineas& destino) {
    // The order matters. `dia_de` takes a date still held as text for January 1970, which would
    // zero credit notes wrongly, and blanks are filled before the adjustment so that the amounts
    // it copies are the filled ones.
    for (const std::string_view columna : kColumnasFecha) convertir_columna_fecha(hoja, columna);
    normalizar_columnas_texto(hoja, kColumnasTexto, true);
    rellenar_vacios(hoja, kCero);
    ajustar_notas_de_credito(hoja);
    const EtapaDeFilas etapa{
        .campos = kCampos,
        .titulo = TituloDeCaja::error_en_ventas,
        .texto = [](std::string_view e) { return "Error procesando fila: " + std::string(e); },
    };
    return construir_lineas(hoja, etapa, avisos, destino);
}

}  // namespace kestravo
