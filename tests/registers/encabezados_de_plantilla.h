/*
 * Holds the column names from which the tests build their sheets and workbooks. Position matters
 * as well as spelling: the lists are turned into columns from first to last, and rows are then
 * filled in by name.
 */
#pragma once

#include <string>
#include <vector>

namespace kestravo::test {

// The headers of each register's template, in their order, written out here rather than
// taken from the code's tables, so that a changed table shows as a failing test.

inline const std::vector<std::string> kPlantillaCompras = {
    "FECHA EMISION", "FECHA VTO",         "TIPO CP",           "SERIE CP",
    "DUA",           "NUMERO CP",         "TIPO DOC.",         "NUMERO DOC.",
    "RAZON SOCIAL",  "BASE IMPONIBLE",    "IGV",               "VALOR ADQ. NO GRAV.",
    "OTROS",         "IMPORTE TOTAL",     "NUMERO DETRACCION", "FECHA EMISION DETRACCION",
    "TIPO CAMBIO",   "FECHA REF. CP",     "TIPO REF. CP",      "SERIE REF.",
    "NUMERO REF."};

// Some names differ from the purchases list only in punctuation, such as "FECHA REF CP" against
// "FECHA REF. CP". A row written for the other template loses that cell silently in hoja_sellada,
// while filas_del_libro throws.
inline const std::vector<std::string> kPlantillaVentas = {
    "FECHA EMISION",    "FECHA VTO",              "TIPO CP",
    "SERIE CP",         "NUMERO CP",              "TIPO DOC.",
    "NUMERO DOC.",      "RAZON SOCIAL",           "VALOR FACTURADO EXP.",
    "BASE IMP OP GRAV", "DSCTO BASE IMPONIBLE",   "IGV",
    "DSCTO IGV",        "IMPORTE TOTAL OP EX",    "IMPORTE TOTAL OP INAF",
    "ISC",              "BASE IMP OP GRAV ARROZ", "IMP ARROZ",
    "ICBPER",           "OTROS",                  "IMPORTE TOTAL CP",
    "MONEDA",           "TIPO CAMBIO",            "FECHA REF CP",
    "TIPO REF CP",      "SERIE REF CP",           "NUMERO REF CP"};

// This list has a "PERIODO" column of its own, unlike the two above. On a sheet built by
// hoja_sellada, the stamped period replaces whatever a row gives there.
inline const std::vector<std::string> kPlantillaNoDomiciliados = {
    "PERIODO",
    "FECHA DE EMISION",
    "TIPO CP",
    "SERIE CP",
    "NUMERO CP",
    "VALOR DE LAS ADQUISICIONES",
    "OTROS CONCEPTOS",
    "IMPORTE TOTAL",
    "TIPO CP CF",
    "SERIE CP CF",
    "DSI",
    "NUMERO CP CF",
    "MONTO RETENCION IGV",
    "TIPO DE CAMBIO",
    "PAIS DE RESIDENCIA",
    "APELLIDOS Y NOMBRES",
    "DOMICILIO",
    "DOCUMENTO DE IDENTIFICACION",
    "DOCUMENTO DE IDENTIFICACION FISCAL",
    "RAZON SOCIAL DEL BENEFICIARIO",
    "PAIS DEL BENEFICIARIO",
    "VINCULO",
    "RENTA BRUTA",
    "DEDUCCIONES",
    "RENTA NETA",
    "TASA DE RETENCION",
    "IMPUESTO RETENIDO",
    "CONVENIO",
    "EXONERACION",
    "TIPO DE RENTA",
    "MODALIDAD DEL SERVICIO",
    "APLICACION DEL PENULTIMO PARRAFO"};

}  // namespace kestravo::test
