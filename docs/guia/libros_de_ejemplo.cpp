// The workbooks of the accountants' guide. For each register: a workbook the review finds
// nothing in, which converts (its rows are the guide's filled example rows), and one that
// adds a row for each thing the guide explains, so that what the guide quotes of the review
// is what the program says of these rows. Beside them, the workbooks of the failures the
// guide's message boxes come from.
//
//   kestravo_libros_de_ejemplo CARPETA
//
// Beside the workbooks, filas.tsv holds every cell they were given, as Excel shows it, so
// that the guide's example rows are these very cells: one line per cell, with the
// workbook, the Excel row, the column, the kind of cell and its value, tab-separated, with
// tabs, line breaks and backslashes escaped as \t, \n and \\. Row 1 is the header, in
// the sheet's order.
//
// And SUNAT's proposals the guide reconciles: each made of the example rows as SUNAT would
// have them, then changed where the guide shows a finding.

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "conciliacion/car.h"
#include "libro_de_ejemplo.h"
#include "propuesta_de_ejemplo.h"

namespace {

// The taxpayer of every example, as salidas.sh and capturas.txt name it.
constexpr std::string_view kRuc = "20601234565";
constexpr std::string_view kPeriodo = "202603";
constexpr std::string_view kRazonSocial = "MI EMPRESA S.A.C.";

using kestravo::guia::Dia;
using kestravo::guia::Fila;
using kestravo::guia::Registro;
using kestravo::guia::Valor;
using kestravo::guia::agregar;
using kestravo::guia::cambiar;
using kestravo::guia::encabezados;
using kestravo::guia::escribir;
using kestravo::guia::escribir_bytes;
using kestravo::guia::quitar;

// The rows below are one document each; a row that is a variation of another repeats it
// with what changes after it, so that the change is what the eye finds.
Fila con(Fila fila, const Fila& cambios) {
    for (const auto& [columna, valor] : cambios) fila.insert_or_assign(columna, valor);
    return fila;
}
Fila sin(Fila fila, std::initializer_list<std::string_view> columnas) {
    for (const std::string_view c : columnas) fila.erase(c);
    return fila;
}

std::vector<Fila> unir(std::vector<Fila> a, const std::vector<Fila>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---------------------------------------------------------------------------------------
// Purchases, period 202603.

const Fila kFacturaCompra = {
    {"FECHA EMISION", Dia{5, 3, 2026}},
    {"FECHA VTO", Dia{4, 4, 2026}},
    {"TIPO CP", "01"},
    {"SERIE CP", "F001"},
    {"NUMERO CP", 4521.0},
    {"TIPO DOC.", 6.0},
    {"NUMERO DOC.", "20512345671"},
    {"RAZON SOCIAL", "DISTRIBUIDORA LOS ANDES S.A.C."},
    {"BASE IMPONIBLE", 1000.0},
    {"IGV", 180.0},
    {"VALOR ADQ. NO GRAV.", 0.0},
    {"OTROS", 0.0},
    {"IMPORTE TOTAL", 1180.0},
};

// The invoices of the problem rows: another number each, so that none repeats another.
Fila factura(double numero) { return con(kFacturaCompra, {{"NUMERO CP", numero}}); }

const Fila kNotaCompra = {
    {"FECHA EMISION", Dia{18, 3, 2026}},
    {"TIPO CP", "07"},
    {"SERIE CP", "FC01"},
    {"NUMERO CP", 12.0},
    {"TIPO DOC.", 6.0},
    {"NUMERO DOC.", "20512345671"},
    {"RAZON SOCIAL", "DISTRIBUIDORA LOS ANDES S.A.C."},
    {"BASE IMPONIBLE", -100.0},
    {"IGV", -18.0},
    {"IMPORTE TOTAL", -118.0},
    {"FECHA REF. CP", Dia{5, 3, 2026}},
    {"TIPO REF. CP", "01"},
    {"SERIE REF.", "F001"},
    {"NUMERO REF.", 4521.0},
};

const std::vector<Fila> kComprasCorrectas = {
    kFacturaCompra,
    // In dollars: a rate is what tells the register so.
    {{"FECHA EMISION", Dia{12, 3, 2026}},
     {"TIPO CP", "01"},
     {"SERIE CP", "F002"},
     {"NUMERO CP", 881.0},
     {"TIPO DOC.", 6.0},
     {"NUMERO DOC.", "20609876540"},
     {"RAZON SOCIAL", "IMPORTADORA DEL PACIFICO S.A."},
     {"BASE IMPONIBLE", 500.0},
     {"IGV", 90.0},
     {"IMPORTE TOTAL", 590.0},
     {"TIPO CAMBIO", 3.745}},
    // With its detraction.
    {{"FECHA EMISION", Dia{15, 3, 2026}},
     {"FECHA VTO", Dia{15, 3, 2026}},
     {"TIPO CP", "01"},
     {"SERIE CP", "E001"},
     {"NUMERO CP", 105.0},
     {"TIPO DOC.", 6.0},
     {"NUMERO DOC.", "20548765430"},
     {"RAZON SOCIAL", "TRANSPORTES SAN MARTIN E.I.R.L."},
     {"BASE IMPONIBLE", 2000.0},
     {"IGV", 360.0},
     {"IMPORTE TOTAL", 2360.0},
     {"NUMERO DETRACCION", "260000123456"},
     {"FECHA EMISION DETRACCION", Dia{16, 3, 2026}}},
    kNotaCompra,
};

const std::vector<Fila> kComprasObservadas = {
    // requerido
    sin(factura(4600), {"TIPO CP"}),
    sin(factura(4601), {"SERIE CP", "FECHA EMISION"}),
    // fecha-invalida
    con(factura(4602), {{"FECHA VTO", "31/02/2026"}}),
    // fecha-fuera-de-periodo: more than a year before, and after the period
    con(factura(4603), {{"FECHA EMISION", Dia{10, 1, 2025}}, {"FECHA VTO", Dia{10, 2, 2025}}}),
    con(factura(4604), {{"FECHA EMISION", Dia{2, 4, 2026}}, {"FECHA VTO", Dia{2, 5, 2026}}}),
    // vencimiento
    con(factura(4605), {{"FECHA EMISION", Dia{20, 3, 2026}}, {"FECHA VTO", Dia{10, 3, 2026}}}),
    // serie
    con(factura(4606), {{"SERIE CP", "F01"}}),
    con(factura(4607), {{"SERIE CP", "B001"}}),
    // numero
    con(factura(4608), {{"NUMERO CP", "F001-4608"}}),
    // ruc-contraparte
    con(factura(4609), {{"NUMERO DOC.", "20512345672"}}),
    con(factura(4610), {{"NUMERO DOC.", "2051234567"}}),
    // dni: a receipt whose customer's DNI lost its leading zero
    con(factura(77), {{"TIPO CP", "03"}, {"SERIE CP", "B001"}, {"TIPO DOC.", 1.0},
                      {"NUMERO DOC.", "4567890"}, {"RAZON SOCIAL", "QUISPE HUAMAN ROSA"}}),
    // documento-identidad
    con(factura(78), {{"TIPO CP", "03"}, {"SERIE CP", "B001"}, {"TIPO DOC.", 7.0},
                      {"NUMERO DOC.", "AB-123456"}, {"RAZON SOCIAL", "SMITH JOHN"}}),
    // tipo-documento
    con(factura(4611), {{"TIPO DOC.", "RUC"}}),
    // factura-sin-ruc
    con(factura(4612), {{"TIPO DOC.", 1.0}, {"NUMERO DOC.", "45678901"},
                        {"RAZON SOCIAL", "PEREZ ROJAS MARIA"}}),
    // igv
    con(factura(4613), {{"IGV", 150.0}, {"IMPORTE TOTAL", 1150.0}}),
    // total
    con(factura(4614), {{"IMPORTE TOTAL", 1280.0}}),
    // moneda: a rate of 1 on an invoice in soles
    con(factura(4615), {{"TIPO CAMBIO", 1.0}}),
    // referencia
    sin(con(kNotaCompra, {{"NUMERO CP", 13.0}}), {"SERIE REF.", "NUMERO REF."}),
    // signo-nota
    con(kNotaCompra, {{"NUMERO CP", 14.0}, {"BASE IMPONIBLE", 100.0}, {"IGV", 18.0},
                      {"IMPORTE TOTAL", 118.0}}),
    // duplicado
    kFacturaCompra,
    // barra
    con(factura(4616), {{"RAZON SOCIAL", "SERVICIOS | GENERALES S.A.C."}}),
    // monto-ilegible
    con(factura(4617), {{"BASE IMPONIBLE", "1,000.00"}, {"IMPORTE TOTAL", "S/ 1,180.00"}}),
    // codigo-ilegible: the letter O for a zero
    con(kNotaCompra, {{"NUMERO CP", 15.0}, {"TIPO REF. CP", "O1"}}),
    // normalizacion
    con(factura(4618), {{"RAZON SOCIAL", "SOLUCIONES WEB 2.0"}}),
    // fila-vacia: the totals row at the foot of the sheet
    {{"RAZON SOCIAL", "TOTAL"}, {"BASE IMPONIBLE", 33100.0}, {"IGV", 5958.0},
     {"IMPORTE TOTAL", 39058.0}},
};

// ---------------------------------------------------------------------------------------
// Sales, period 202603.

const Fila kFacturaVenta = {
    {"FECHA EMISION", Dia{5, 3, 2026}},
    {"FECHA VTO", Dia{4, 4, 2026}},
    {"TIPO CP", "01"},
    {"SERIE CP", "F001"},
    {"NUMERO CP", 101.0},
    {"TIPO DOC.", 6.0},
    {"NUMERO DOC.", "20548765430"},
    {"RAZON SOCIAL", "TRANSPORTES SAN MARTIN E.I.R.L."},
    {"VALOR FACTURADO EXP.", 0.0},
    {"BASE IMP OP GRAV", 500.0},
    {"DSCTO BASE IMPONIBLE", 0.0},
    {"IGV", 90.0},
    {"DSCTO IGV", 0.0},
    {"IMPORTE TOTAL CP", 590.0},
    {"MONEDA", "PEN"},
};

Fila venta(double numero) { return con(kFacturaVenta, {{"NUMERO CP", numero}}); }

const Fila kNotaVenta = sin(con(kFacturaVenta, {
    {"FECHA EMISION", Dia{10, 3, 2026}},
    {"TIPO CP", "07"},
    {"SERIE CP", "FC01"},
    {"NUMERO CP", 7.0},
    {"BASE IMP OP GRAV", -100.0},
    {"IGV", -18.0},
    {"IMPORTE TOTAL CP", -118.0},
    {"FECHA REF CP", Dia{5, 3, 2026}},
    {"TIPO REF CP", "01"},
    {"SERIE REF CP", "F001"},
    {"NUMERO REF CP", 101.0},
}), {"FECHA VTO"});

const std::vector<Fila> kVentasCorrectas = {
    kFacturaVenta,
    sin(con(kFacturaVenta, {{"FECHA EMISION", Dia{6, 3, 2026}}, {"TIPO CP", "03"},
                            {"SERIE CP", "B001"}, {"NUMERO CP", 55.0}, {"TIPO DOC.", 1.0},
                            {"NUMERO DOC.", "45678901"}, {"RAZON SOCIAL", "PEREZ ROJAS MARIA"},
                            {"BASE IMP OP GRAV", 100.0}, {"IGV", 18.0},
                            {"IMPORTE TOTAL CP", 118.0}}),
        {"FECHA VTO"}),
    con(kFacturaVenta, {{"FECHA EMISION", Dia{9, 3, 2026}}, {"NUMERO CP", 102.0},
                        {"NUMERO DOC.", "20609876540"},
                        {"RAZON SOCIAL", "IMPORTADORA DEL PACIFICO S.A."},
                        {"BASE IMP OP GRAV", 1000.0}, {"IGV", 180.0},
                        {"IMPORTE TOTAL CP", 1180.0}, {"MONEDA", "USD"}, {"TIPO CAMBIO", 3.745}}),
    kNotaVenta,
};

const std::vector<Fila> kVentasObservadas = {
    // nota-otro-periodo
    con(kNotaVenta, {{"FECHA EMISION", Dia{12, 3, 2026}}, {"NUMERO CP", 8.0},
                     {"BASE IMP OP GRAV", -50.0}, {"IGV", -9.0}, {"IMPORTE TOTAL CP", -59.0},
                     {"FECHA REF CP", Dia{20, 2, 2026}}, {"NUMERO REF CP", 95.0}}),
    // codigo-ilegible: the letter O for a zero. A text that reads as no number also keeps
    // every other type of the column as text, "07" included, as a credit note's must be.
    con(venta(103), {{"TIPO CP", "O1"}}),
    // moneda
    sin(venta(104), {"MONEDA"}),
    con(venta(105), {{"TIPO CAMBIO", 3.745}}),
    // boleta-sin-cliente
    sin(con(kFacturaVenta, {{"TIPO CP", "03"}, {"SERIE CP", "B001"}, {"NUMERO CP", 56.0},
                            {"BASE IMP OP GRAV", 720.34}, {"IGV", 129.66},
                            {"IMPORTE TOTAL CP", 850.0}}),
        {"FECHA VTO", "TIPO DOC.", "NUMERO DOC.", "RAZON SOCIAL"}),
    // fecha-fuera-de-periodo: a sale of the month before
    con(venta(99), {{"FECHA EMISION", Dia{25, 2, 2026}}, {"FECHA VTO", Dia{27, 3, 2026}}}),
    // duplicado: the first invoice's number, another customer
    con(kFacturaVenta, {{"FECHA EMISION", Dia{14, 3, 2026}}, {"NUMERO DOC.", "20609876540"},
                        {"RAZON SOCIAL", "IMPORTADORA DEL PACIFICO S.A."}}),
    // barra
    con(venta(106), {{"RAZON SOCIAL", "CONSTRUCTORA ANDINA | SUCURSAL NORTE"}}),
};

// ---------------------------------------------------------------------------------------
// Purchases from non-domiciled suppliers, period 202603.

const Fila kNoDomiciliado = {
    {"PERIODO", "202603"},
    {"FECHA DE EMISION", Dia{12, 3, 2026}},
    {"TIPO CP", "91"},
    {"NUMERO CP", "INV-2026-0315"},
    {"VALOR DE LAS ADQUISICIONES", 1200.0},
    {"OTROS CONCEPTOS", 0.0},
    {"IMPORTE TOTAL", 1200.0},
    {"MONTO RETENCION IGV", 216.0},
    {"TIPO DE CAMBIO", 3.745},
    {"APELLIDOS Y NOMBRES", "CLOUD SOFTWARE LLC"},
    {"DOMICILIO", "500 MARKET ST, SAN FRANCISCO"},
    {"DOCUMENTO DE IDENTIFICACION", "94-3123456"},
    {"RENTA BRUTA", 1200.0},
    {"DEDUCCIONES", 0.0},
    {"RENTA NETA", 1200.0},
    {"TASA DE RETENCION", 30.0},
    {"IMPUESTO RETENIDO", 360.0},
};

const std::vector<Fila> kNoDomiciliadosCorrectos = {
    kNoDomiciliado,
    con(kNoDomiciliado, {{"FECHA DE EMISION", Dia{20, 3, 2026}},
                         {"NUMERO CP", "2026/118"},
                         {"VALOR DE LAS ADQUISICIONES", 800.0},
                         {"IMPORTE TOTAL", 800.0},
                         {"MONTO RETENCION IGV", 144.0},
                         {"TIPO DE CAMBIO", 3.752},
                         {"APELLIDOS Y NOMBRES", "DISEÑO GRAFICO SL"},
                         {"DOMICILIO", "CALLE MAYOR 12, MADRID"},
                         {"DOCUMENTO DE IDENTIFICACION", "B12345678"},
                         {"RENTA BRUTA", 800.0},
                         {"RENTA NETA", 800.0},
                         {"IMPUESTO RETENIDO", 240.0}}),
};

Fila no_domiciliado(std::string numero) {
    return con(kNoDomiciliado, {{"NUMERO CP", std::move(numero)}});
}

const std::vector<Fila> kNoDomiciliadosObservados = {
    // renta-neta
    con(no_domiciliado("INV-2026-0320"), {{"RENTA BRUTA", 2000.0}, {"RENTA NETA", 1800.0},
                                          {"IMPUESTO RETENIDO", 540.0}}),
    // retencion
    con(no_domiciliado("INV-2026-0321"), {{"RENTA BRUTA", 2000.0}, {"RENTA NETA", 2000.0},
                                          {"IMPUESTO RETENIDO", 500.0}}),
    // fecha-fuera-de-periodo: only a date after the period
    con(no_domiciliado("INV-2026-0401"), {{"FECHA DE EMISION", Dia{3, 4, 2026}}}),
    // barra: a line break in an address
    con(no_domiciliado("INV-2026-0322"), {{"DOMICILIO", "500 MARKET ST\nSAN FRANCISCO"}}),
};

// ---------------------------------------------------------------------------------------
// The reconciliation with SUNAT's proposal, period 202603.

// An invoice SUNAT has as voided.
const Fila kFacturaAnulada = con(factura(4530), {{"FECHA EMISION", Dia{20, 3, 2026}},
                                                 {"FECHA VTO", Dia{19, 4, 2026}},
                                                 {"BASE IMPONIBLE", 300.0},
                                                 {"IGV", 54.0},
                                                 {"IMPORTE TOTAL", 354.0}});

// The purchases the guide reconciles: the filled example's, the voided invoice, and the
// invoice in dollars typed twice.
const std::vector<Fila> kComprasAConciliar =
    unir(kComprasCorrectas, {kFacturaAnulada, kComprasCorrectas[1]});

std::string texto_de(const Valor& v) {
    if (const auto* t = std::get_if<std::string>(&v)) return *t;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.0f", std::get<double>(v));
    return buf;
}
std::string monto_de(const Fila& f, std::string_view columna) {
    const auto v = f.find(columna);
    if (v == f.end()) return "0.00";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", std::get<double>(v->second));
    return buf;
}
std::string fecha_de(const Fila& f, std::string_view columna) {
    const auto v = f.find(columna);
    if (v == f.end()) return "";
    const Dia& d = std::get<Dia>(v->second);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d.dia, d.mes, d.anio);
    return buf;
}
std::string tipo_cambio_de(const Fila& f) {
    const auto v = f.find("TIPO CAMBIO");
    if (v == f.end()) return "1.000";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.3f", std::get<double>(v->second));
    return buf;
}

using kestravo::guia::LineaDePropuesta;

LineaDePropuesta cambiada(LineaDePropuesta linea, const LineaDePropuesta& cambios) {
    for (const auto& [columna, valor] : cambios) linea.insert_or_assign(columna, valor);
    return linea;
}

// A purchase of the workbook as SUNAT's purchases proposal has it.
LineaDePropuesta compra_en_propuesta(const Fila& f) {
    const std::string tipo = texto_de(f.at("TIPO CP"));
    const std::string serie = texto_de(f.at("SERIE CP"));
    const std::string numero = texto_de(f.at("NUMERO CP"));
    const std::string proveedor = texto_de(f.at("NUMERO DOC."));
    return {
        {"RUC", std::string(kRuc)},
        {"Apellidos y Nombres o Razón social", std::string(kRazonSocial)},
        {"Periodo", std::string(kPeriodo)},
        {"CAR SUNAT", kestravo::codigo_car(proveedor, tipo, serie, numero)},
        {"Fecha de emisión", fecha_de(f, "FECHA EMISION")},
        {"Fecha Vcto/Pago", fecha_de(f, "FECHA VTO")},
        {"Tipo CP/Doc.", tipo},
        {"Serie del CDP", serie},
        {"Nro CP o Doc. Nro Inicial (Rango)", numero},
        {"Tipo Doc Identidad", texto_de(f.at("TIPO DOC."))},
        {"Nro Doc Identidad", proveedor},
        {"Apellidos Nombres/ Razón  Social", texto_de(f.at("RAZON SOCIAL"))},
        {"BI Gravado DG", monto_de(f, "BASE IMPONIBLE")},
        {"IGV / IPM DG", monto_de(f, "IGV")},
        {"Total CP", monto_de(f, "IMPORTE TOTAL")},
        {"Moneda", f.contains("TIPO CAMBIO") ? "USD" : "PEN"},
        {"Tipo de Cambio", tipo_cambio_de(f)},
        {"Est. Comp.", "1"},
    };
}

const std::vector<LineaDePropuesta> kPropuestaDeCompras = {
    // Within SUNAT's tolerance of 1.00: no finding.
    cambiada(compra_en_propuesta(kFacturaCompra), {{"Total CP", "1180.40"}}),
    compra_en_propuesta(kComprasCorrectas[1]),
    // diferencia: another IGV, and so another total
    cambiada(compra_en_propuesta(kComprasCorrectas[2]),
             {{"IGV / IPM DG", "369.00"}, {"Total CP", "2369.00"}}),
    // solo-en-libro: the credit note kNotaCompra is not here.
    // anulado
    cambiada(compra_en_propuesta(kFacturaAnulada), {{"Est. Comp.", "2"}}),
    // solo-en-propuesta: an invoice the workbook lacks
    compra_en_propuesta(con(factura(4650), {{"FECHA EMISION", Dia{27, 3, 2026}},
                                            {"FECHA VTO", Dia{26, 4, 2026}},
                                            {"BASE IMPONIBLE", 450.0},
                                            {"IGV", 81.0},
                                            {"IMPORTE TOTAL", 531.0}})),
};

// A sale of the workbook as SUNAT's sales proposal has it.
LineaDePropuesta venta_en_propuesta(const Fila& f) {
    const std::string tipo = texto_de(f.at("TIPO CP"));
    const std::string serie = texto_de(f.at("SERIE CP"));
    const std::string numero = texto_de(f.at("NUMERO CP"));
    return {
        {"Ruc", std::string(kRuc)},
        {"Razon Social", std::string(kRazonSocial)},
        {"Periodo", std::string(kPeriodo)},
        {"CAR SUNAT", kestravo::codigo_car(kRuc, tipo, serie, numero)},
        {"Fecha de emisión", fecha_de(f, "FECHA EMISION")},
        {"Fecha Vcto/Pago", fecha_de(f, "FECHA VTO")},
        {"Tipo CP/Doc.", tipo},
        {"Serie del CDP", serie},
        {"Nro CP o Doc. Nro Inicial (Rango)", numero},
        {"Tipo Doc Identidad", texto_de(f.at("TIPO DOC."))},
        {"Nro Doc Identidad", texto_de(f.at("NUMERO DOC."))},
        {"Apellidos Nombres/ Razón Social", texto_de(f.at("RAZON SOCIAL"))},
        {"BI Gravada", monto_de(f, "BASE IMP OP GRAV")},
        {"Dscto BI", "0.00"},
        {"IGV / IPM", monto_de(f, "IGV")},
        {"Dscto IGV / IPM", "0.00"},
        {"Total CP", monto_de(f, "IMPORTE TOTAL CP")},
        {"Moneda", texto_de(f.at("MONEDA"))},
        {"Tipo Cambio", tipo_cambio_de(f)},
        {"Est. Comp", "1"},
    };
}

const std::vector<LineaDePropuesta> kPropuestaDeVentas = {
    venta_en_propuesta(kVentasCorrectas[0]),
    venta_en_propuesta(kVentasCorrectas[1]),
    venta_en_propuesta(kVentasCorrectas[2]),
    // solo-en-libro: the credit note kNotaVenta is not here.
    // solo-en-propuesta: an invoice issued and not typed into the workbook
    venta_en_propuesta(con(venta(103), {{"FECHA EMISION", Dia{21, 3, 2026}},
                                        {"FECHA VTO", Dia{20, 4, 2026}}})),
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Uso: kestravo_libros_de_ejemplo CARPETA\n";
        return 2;
    }
    const std::filesystem::path carpeta = argv[1];
    try {
        std::filesystem::create_directories(carpeta);
        Registro registro(carpeta / "filas.tsv");
        const auto compras = encabezados("Compras RCE");
        const auto ventas = encabezados("Ventas RVIE");
        const auto no_domiciliados = encabezados("No domiciliados");

        escribir(carpeta / "compras_correcto.xlsx", compras, kComprasCorrectas, registro);
        // columna-desconocida: a column of the user's own
        escribir(carpeta / "compras.xlsx", agregar(compras, "NOTAS"),
                 unir(kComprasCorrectas, kComprasObservadas), registro);
        // columna-desconocida: a template column named otherwise
        escribir(carpeta / "compras_encabezado.xlsx", cambiar(compras, "IGV", "IGV 18%"),
                 kComprasCorrectas, registro);
        escribir(carpeta / "compras_sin_fecha_vto.xlsx", quitar(compras, "FECHA VTO"),
                 kComprasCorrectas, registro);

        escribir(carpeta / "ventas_correcto.xlsx", ventas, kVentasCorrectas, registro);
        escribir(carpeta / "ventas.xlsx", ventas, unir(kVentasCorrectas, kVentasObservadas), registro);
        // sin-filas
        escribir(carpeta / "ventas_sin_filas.xlsx", ventas, {}, registro);

        escribir(carpeta / "no_domiciliados_correcto.xlsx", no_domiciliados,
                 kNoDomiciliadosCorrectos, registro);
        escribir(carpeta / "no_domiciliados.xlsx", no_domiciliados,
                 unir(kNoDomiciliadosCorrectos, kNoDomiciliadosObservados), registro);

        // The reconciliation: a purchases proposal in a ZIP, a sales one as its text.
        namespace guia = kestravo::guia;
        escribir(carpeta / "compras_conciliacion.xlsx", compras, kComprasAConciliar, registro);
        guia::escribir_propuesta_zip(carpeta / "propuesta_compras.zip", "propuesta_compras.txt",
                                     guia::RegistroDePropuesta::compras, kPropuestaDeCompras);
        guia::escribir_propuesta_txt(carpeta / "propuesta_ventas.txt",
                                     guia::RegistroDePropuesta::ventas, kPropuestaDeVentas);

        // What the program says of files it cannot read: a workbook of Excel 97-2003,
        // known by the signature it begins with, and a text saved under a workbook's name.
        escribir_bytes(carpeta / "libro_antiguo.xls",
                       std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1\0\0\0\0\0\0\0\0", 16));
        escribir_bytes(carpeta / "texto.xlsx", "RUC;RAZON SOCIAL;IMPORTE\r\n");
        registro.cerrar();
    } catch (const std::exception& e) {
        std::cerr << "kestravo_libros_de_ejemplo: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
