/*
 * Describes the sales sheet to the review as constant data: the column headings by the role they
 * play, the rules to apply and the functions for its written form. No check runs here.
 * revision_ventas hands out a reference to a single profile that lasts as long as the program, so
 * callers neither own nor free it.
 */
#include <array>

#include "registers/ventas.h"
#include "revision/perfiles.h"
#include "revision/reglas.h"

namespace kestravo {

namespace {

// These headings appear again by role in kPerfil, so a renamed column has to change in both
// places.
constexpr std::array<std::string_view, 3> kFechas = {"FECHA EMISION", "FECHA VTO",
                                                     "FECHA REF CP"};
// The size is written by hand: adding a name without raising the 10 does not compile, but removing
// one without lowering it leaves an empty name at the end.
constexpr std::array<std::string_view, 10> kSumandosTotal = {
    "VALOR FACTURADO EXP.",  "BASE IMP OP GRAV",       "IGV",       "IMPORTE TOTAL OP EX",
    "IMPORTE TOTAL OP INAF", "ISC",                    "BASE IMP OP GRAV ARROZ",
    "IMP ARROZ",             "ICBPER",                 "OTROS"};
constexpr std::array<std::string_view, 2> kDescuentos = {"DSCTO BASE IMPONIBLE", "DSCTO IGV"};

constexpr std::array<Regla, 27> kReglas = {{
    kRucContribuyente,
    kColumnaDesconocida,
    kSinFilas,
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
    kNotaOtroPeriodo,
    kDuplicado,
    kBoletaSinCliente,
    kBarra,
    kMontoIlegible,
    kCodigoIlegible,
    kNormalizacion,
}};

// The members must be named in the order PerfilRevision declares them, and one left out takes its
// default without an error.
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
        // No counterpart in the voucher's key: the taxpayer is the issuer of every sale.
        .base = "BASE IMP OP GRAV",
        .igv = "IGV",
        .total = "IMPORTE TOTAL CP",
        .sumandos_total = kSumandosTotal,
        .descuentos_total = kDescuentos,
        .moneda = "MONEDA",
        .tipo_cambio = "TIPO CAMBIO",
        .referencia = {"FECHA REF CP", "TIPO REF CP", "SERIE REF CP", "NUMERO REF CP"},
        .exportacion = "VALOR FACTURADO EXP.",
        .isc = "ISC",
        .descuento_base = "DSCTO BASE IMPONIBLE",
        .descuento_igv = "DSCTO IGV",
    },
    .operacion = Operacion::venta,
    .reglas = kReglas,
    .escritura = {"Ventas RVIE", campos_ventas, columnas_normalizadas_ventas, columnas_necesarias_ventas},
};

}  // namespace

const PerfilRevision& revision_ventas() { return kPerfil; }

}  // namespace kestravo
