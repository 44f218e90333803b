/*
 * Describes the review of the non-domiciled purchase register as constant data: one table of rules
 * and one profile that joins it to the column names, the operation and the functions describing
 * what the register writes.
 */
#include <array>

#include "registers/no_domiciliado.h"
#include "revision/perfiles.h"
#include "revision/reglas.h"

namespace kestravo {

namespace {

// A named array because the profile keeps only a span over it, which must outlive every use.
constexpr std::array<std::string_view, 1> kFechas = {"FECHA DE EMISION"};

// The size must equal the number of entries: a larger one would leave rules with null functions at
// the end. kFilaVacia leads the rules applied per row; the two before it run once.
constexpr std::array<Regla, 16> kReglas = {{
    kRucContribuyente,
    kColumnaDesconocida,
    kFilaVacia,
    kRequerido,
    kFechaInvalida,
    kFechaPosteriorAlPeriodo,
    kSerie,
    kRentaNeta,
    kRetencion,
    kMoneda,
    kSignoNota,
    kDuplicado,
    kBarra,
    kMontoIlegible,
    kCodigoIlegible,
    kNormalizacion,
}};

// No IGV column and no total rule: the total of a non-domiciled purchase is not the sum
// of its other columns.
const PerfilRevision kPerfil{
    .columnas = {
        .fecha_emision = "FECHA DE EMISION",
        .fechas = kFechas,
        .tipo_cp = "TIPO CP",
        .serie_cp = "SERIE CP",
        .numero_cp = "NUMERO CP",
        .contraparte = "APELLIDOS Y NOMBRES",
        .base = "VALOR DE LAS ADQUISICIONES",
        .total = "IMPORTE TOTAL",
        .tipo_cambio = "TIPO DE CAMBIO",
        .renta_bruta = "RENTA BRUTA",
        .deducciones = "DEDUCCIONES",
        .renta_neta = "RENTA NETA",
        .tasa_retencion = "TASA DE RETENCION",
        .impuesto_retenido = "IMPUESTO RETENIDO",
        .igv_del_resumen = "MONTO RETENCION IGV",
    },
    .operacion = Operacion::compra,
    .reglas = kReglas,
    .escritura = {"No domiciliados", campos_no_domiciliado, columnas_normalizadas_no_domiciliado,
                   columnas_necesarias_no_domiciliado},
};

}  // namespace

// The profile lasts as long as the program, so a Contexto can hold this reference.
const PerfilRevision& revision_no_domiciliado() { return kPerfil; }

}  // namespace kestravo
