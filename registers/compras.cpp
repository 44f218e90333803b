/*
 * Produces the purchase register's text lines from a sheet. A table of fields describes each line,
 * and `generar_compras` prepares the sheet before handing both to the row stage: date columns are
 * converted, the text columns are looked up, and empty cells are filled. Only then are lines built
 * and sent to the destination. The field table also serves the function that renders a single row.
 */
#include "registers/compras.h"

#include <array>
#include <string_view>
#include <vector>

#include "registers/campos_comunes.h"
#include "registers/etapa_de_filas.h"
#include "sheet/preparaciones.h"
#include "sheet/renderizado.h"

namespace kestravo {

namespace {


// Entries stand in output order, and the numbers beside them are positions. One column may feed
// two fields: a TIPO CAMBIO reading "3.5" gives "USD" at 26 and the rate at 27, while "0" gives
// "PEN" and an empty field. Keep the array size in step with the entries: too many fail to
// compile, but too few leave default fields at the end without an error.
const std::array<Campo, 37> kCampos = {{
    /*  1 */ {.columna = "RUC", .render = Render::texto},
    /*  2 */ {.columna = "RAZON SOCIAL EMISOR", .render = Render::texto},
    /*  3 */ {.columna = "PERIODO", .render = Render::texto},
    /*  4 */ constante(""),
    /*  5 */ {.columna = "FECHA EMISION", .render = Render::fecha, .estricta = true},
    /*  6 */ {.columna = "FECHA VTO", .render = Render::fecha, .estricta = true},
    /*  7 */ {.columna = "TIPO CP", .render = Render::ceros, .ancho = 2, .normalizado = true},
    /*  8 */ {.columna = "SERIE CP", .render = Render::texto_recortado, .normalizado = true},
    /*  9 */ {.columna = "DUA", .render = Render::entero, .defecto = kTextoVacio},
    /* 10 */ {.columna = "NUMERO CP", .render = Render::texto, .normalizado = true},
    /* 11 */ constante(""),
    /* 12 */ {.columna = "TIPO DOC.", .render = Render::ceros, .ancho = 1, .normalizado = true},
    /* 13 */ {.columna = "NUMERO DOC.", .render = Render::texto_recortado, .normalizado = true},
    /* 14 */ {.columna = "RAZON SOCIAL", .render = Render::texto_recortado, .normalizado = true},
    /* 15 */ {.columna = "BASE IMPONIBLE", .render = Render::monto, .defecto = kCero},
    /* 16 */ {.columna = "IGV", .render = Render::monto, .defecto = kCero},
    /* 17 */ constante("0.00"),
    /* 18 */ constante("0.00"),
    /* 19 */ constante("0.00"),
    /* 20 */ constante("0.00"),
    /* 21 */ {.columna = "VALOR ADQ. NO GRAV.", .render = Render::monto, .defecto = kCero},
    /* 22 */ constante("0.00"),
    /* 23 */ constante("0.00"),
    /* 24 */ {.columna = "OTROS", .render = Render::monto, .defecto = kCero},
    /* 25 */ {.columna = "IMPORTE TOTAL", .render = Render::monto, .defecto = kCero},
    /* 26 */ {.columna = "TIPO CAMBIO", .render = Render::especial, .especial = moneda_por_tipo_cambio},
    /* 27 */ {.columna = "TIPO CAMBIO", .render = Render::especial, .especial = tipo_cambio_si_hay},
    /* 28 */ {.columna = "FECHA REF. CP", .render = Render::fecha, .estricta = true},
    /* 29 */ {.columna = "TIPO REF. CP", .render = Render::codigo, .ancho = 2, .defecto = kTextoVacio},
    /* 30 */ {.columna = "SERIE REF.", .render = Render::texto, .defecto = kTextoVacio},
    /* 31 */ constante(""),
    /* 32 */ {.columna = "NUMERO REF.", .render = Render::entero, .defecto = kTextoVacio},
    /* 33 */ constante("1"),
    /* 34 */ constante(""),
    /* 35 */ constante(""),
    /* 36 */ constante(""),
    /* 37 */ constante(""),
}};

// Not derivable from the table above: "FECHA EMISION DETRACCION" is converted although no field
// prints it.
constexpr std::array<std::string_view, 4> kColumnasFecha = {
    "FECHA EMISION", "FECHA VTO", "FECHA EMISION DETRACCION", "FECHA REF. CP"};

// The same six columns whose fields are marked `.normalizado`; a change to one set belongs in the
// other.
const std::vector<std::string_view> kColumnasTexto = {"TIPO CP",     "NUMERO CP",
                                                      "SERIE CP",    "TIPO DOC.",
                                                      "NUMERO DOC.", "RAZON SOCIAL"};

}  // namespace

std::span<const Campo> campos_compras() { return kCampos; }

// Date columns first, then text columns, ten names in all. Other columns that the table reads,
// such as "RUC" or "IGV", are not among them.
std::vector<std::string_view> columnas_necesarias_compras() {
    std::vector<std::string_view> columnas(kColumnasFecha.begin(), kColumnasFecha.end());
    columnas.insert(columnas.end(), kColumnasTexto.begin(), kColumnasTexto.end());
    return columnas;
}

// Takes the row as it stands: the date conversion and the filling of empty cells done in
// `generar_compras` are not repeated here.
std::string compras_fila_a_txt(const Fila& row) { return linea_de_fila(kCampos, row); }

bool generar_compras(Hoja& hoja, Avisos& avisos, DestinoDeLineas& destino) {
    for (const std::string_view columna : kColumnasFecha) convertir_columna_fecha(hoja, columna);
    // Their texts are normalised as the lines are rendered: a million rows of numbers
    // would otherwise become a million stored texts first.
    for (const std::string_view columna : kColumnasTexto) hoja.indice_requerido(columna);
    // Comes after the date conversion, which therefore meets the cells before they are filled.
    rellenar_vacios(hoja, kTextoVacio);

    const EtapaDeFilas etapa{
        .campos = kCampos,
        .titulo = TituloDeCaja::error_de_datos,
        .texto = [](std::string_view e) {
            // The explicit std::string is needed because a literal and a string_view cannot be
            // joined with +.
            return "No se pudo procesar: " + std::string(e) +
                   "\n\nRevisa si hay celdas vacías en columnas numéricas.";
        },
        .diagnostico = [](std::string_view e) {
            return "Error crítico en la fila: " + std::string(e);
        },
        .con_traza = true,
    };
    // The success line is written only when the stage returns true; its result goes back to the
    // caller unchanged.
    const bool hecho = construir_lineas(hoja, etapa, avisos, destino);
    if (hecho) avisos.diagnostico("Procesamiento exitoso.");
    return hecho;
}

}  // namespace kestravo
