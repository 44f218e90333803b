/*
 * Converts a sheet of non-domiciled purchases into record lines of 45 fields. Preparation changes
 * the sheet in place, first the issue date and then four text columns, and the shared row builder
 * then renders each row from the field table. Failures take two routes: what preparation throws
 * reaches the caller as it is, while a row the builder refuses becomes an error notice and a false
 * result.
 */
#include "registers/no_domiciliado.h"

#include <array>
#include <string_view>
#include <vector>

#include "registers/campos_comunes.h"
#include "registers/etapa_de_filas.h"
#include "sheet/preparaciones.h"

namespace kestravo {

namespace {

Campo texto(std::string_view columna) { return {.columna = columna, .render = Render::texto}; }
Campo recortado(std::string_view columna) {
    return {.columna = columna, .render = Render::texto_recortado};
}
// Without its column an amount falls back to kCero, where the other helpers leave the empty
// default.
Campo monto(std::string_view columna) {
    return {.columna = columna, .render = Render::monto, .defecto = kCero};
}
// `ancho` is the zero-filled width: with 2, a code of 3 is written "03".
Campo codigo(std::string_view columna, int ancho) {
    return {.columna = columna, .render = Render::codigo, .ancho = ancho};
}

// Position is the field number, and 45 entries put 44 separators in a line. An entry too many does
// not compile, but a dropped one leaves the array's last element as a text field with no column
// name, so the count needs checking by hand.
const std::array<Campo, 45> kCampos = {{
    /*  1 */ texto("PERIODO"),
    /*  2 */ constante(""),
    /*  3 */ {.columna = "FECHA DE EMISION", .render = Render::fecha, .estricta = true},
    /*  4 */ codigo("TIPO CP", 2),
    /*  5 */ recortado("SERIE CP"),
    /*  6 */ recortado("NUMERO CP"),
    /*  7 */ monto("VALOR DE LAS ADQUISICIONES"),
    /*  8 */ monto("OTROS CONCEPTOS"),
    /*  9 */ monto("IMPORTE TOTAL"),
    /* 10 */ codigo("TIPO CP CF", 2),
    /* 11 */ texto("SERIE CP CF"),
    /* 12 */ {.columna = "DSI", .render = Render::entero},
    /* 13 */ texto("NUMERO CP CF"),
    /* 14 */ monto("MONTO RETENCION IGV"),
    /* 15 */ {.columna = "TIPO DE CAMBIO", .render = Render::especial, .especial = moneda_por_tipo_cambio},
    /* 16 */ {.columna = "TIPO DE CAMBIO", .render = Render::especial, .especial = tipo_cambio_si_hay},
    /* 17 */ texto("PAIS DE RESIDENCIA"),
    /* 18 */ recortado("APELLIDOS Y NOMBRES"),
    /* 19 */ texto("DOMICILIO"),
    /* 20 */ texto("DOCUMENTO DE IDENTIFICACION"),
    /* 21 */ texto("DOCUMENTO DE IDENTIFICACION FISCAL"),
    /* 22 */ recortado("RAZON SOCIAL DEL BENEFICIARIO"),
    /* 23 */ texto("PAIS DEL BENEFICIARIO"),
    /* 24 */ codigo("VINCULO", 2),
    /* 25 */ monto("RENTA BRUTA"),
    /* 26 */ monto("DEDUCCIONES"),
    /* 27 */ monto("RENTA NETA"),
    /* 28 */ monto("TASA DE RETENCION"),
    /* 29 */ monto("IMPUESTO RETENIDO"),
    /* 30 */ codigo("CONVENIO", 2),
    /* 31 */ texto("EXONERACION"),
    /* 32 */ codigo("TIPO DE RENTA", 2),
    /* 33 */ codigo("MODALIDAD DEL SERVICIO", 1),
    /* 34 */ texto("APLICACION DEL PENULTIMO PARRAFO"),
    /* 35 */ constante(""),
    /* 36 */ constante(""),
    /* 37 */ constante(""),
    /* 38 */ constante(""),
    /* 39 */ constante(""),
    /* 40 */ constante(""),
    /* 41 */ constante(""),
    /* 42 */ constante(""),
    /* 43 */ constante(""),
    /* 44 */ constante(""),
    /* 45 */ constante(""),
}};

const std::vector<std::string_view> kColumnasTexto = {"SERIE CP", "NUMERO CP",
                                                      "PAIS DE RESIDENCIA",
                                                      "APELLIDOS Y NOMBRES"};

}  // namespace

std::span<const Campo> campos_no_domiciliado() { return kCampos; }

std::span<const std::string_view> columnas_normalizadas_no_domiciliado() { return kColumnasTexto; }

std::vector<std::string_view> columnas_necesarias_no_domiciliado() { return {"FECHA DE EMISION"}; }

// Does no preparation, and a refused row throws instead of reaching an `Avisos`.
std::string no_domiciliado_fila_a_txt(const Fila& row) { return linea_de_fila(kCampos, row); }

bool generar_no_domiciliado(Hoja& hoja, Avisos& avisos, DestinoDeLineas& destino) {
    // Converting first means a missing date column is raised from here; met later, while the
    // layout is bound, it would be turned into an error notice.
    convertir_columna_fecha(hoja, "FECHA DE EMISION");
    normalizar_columnas_texto(hoja, kColumnasTexto, true);
    const EtapaDeFilas etapa{
        .campos = kCampos,
        .titulo = TituloDeCaja::error_no_domiciliados,
        .texto = [](std::string_view e) { return "Error en procesamiento: " + std::string(e); },
    };
    return construir_lineas(hoja, etapa, avisos, destino);
}

}  // namespace kestravo
