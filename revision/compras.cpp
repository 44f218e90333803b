/*
 * Describes the purchases register to the review as constant data: the headers to look for, the
 * rules to apply and what the register writes. `Contexto` looks each header up in the sheet by
 * exact name, so a header changed here leaves its column absent rather than raising an error.
 */
#include <array>

#include "registers/compras.h"
#include "revision/perfiles.h"
#include "revision/reglas.h"

namespace kestravo {

namespace {

constexpr std::array<std::string_view, 4> kFechas = {"FECHA EMISION", "FECHA VTO",
                                                     "FECHA EMISION DETRACCION", "FECHA REF. CP"};
constexpr std::array<std::string_view, 4> kSumandosTotal = {"BASE IMPONIBLE", "IGV",
                                                            "VALOR ADQ. NO GRAV.", "OTROS"};

// The size has to match the list: an extra rule does not compile, while a removed one can leave a
// value-initialised Regla at the end.
constexpr std::array<Regla, 24> kReglas = {{
    kRucContribuyente,
    kColumnaDesconocida,
    kFilaVacia,
    kRequerido,
    kFechaInvalida,
    kFechaFueraDePeriodo,
    kVencimiento,
    kSerie,
    kNumero,
    kRucContraparte,
    kDni,
    kDocumentoIdentidad,
    kTipoDocumento,
    kFacturaSinRuc,
    kIgv,
    kTotal,
    kMoneda,
    kReferencia,
    kSignoNota,
    kDuplicado,
    kBarra,
    kMontoIlegible,
    kCodigoIlegible,
    kNormalizacion,
}};

// The purchases preparation normalises nothing: its fields normalise their own texts.
std::span<const std::string_view> sin_normalizar_antes() { return {}; }

// `numero_doc` and `contraparte` are the same column in purchases. No currency column is named:
// `a_soles` applies any positive "TIPO CAMBIO" of a purchase as it stands.
const PerfilRevision kPerfil{
    .columnas = {
        .fecha_emision = "FECHA EMISION",
        .fecha_vencimiento = "FECHA VTO",
        .fechas = kFechas,
        .tipo_cp = "TIPO CP",
        .serie_cp = "SERIE CP",
        .numero_cp = "NUMERO CP",
        .tipo_doc = "TIPO DOC.",
        .numero_doc = "NUMERO DOC.",
        .contraparte = "NUMERO DOC.",
        .base = "BASE IMPONIBLE",
        .igv = "IGV",
        .total = "IMPORTE TOTAL",
        .sumandos_total = kSumandosTotal,
        .tipo_cambio = "TIPO CAMBIO",
        .referencia = {"FECHA REF. CP", "TIPO REF. CP", "SERIE REF.", "NUMERO REF."},
    },
    .operacion = Operacion::compra,
    .reglas = kReglas,
    .escritura = {"Compras RCE", campos_compras, sin_normalizar_antes, columnas_necesarias_compras},
};

}  // namespace

const PerfilRevision& revision_compras() { return kPerfil; }

}  // namespace kestravo
