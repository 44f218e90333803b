/*
 * Checks generar_compras, which turns a purchases sheet into record lines, against lines, messages
 * and failures written out in full. The tests share one path: rows given by column name become a
 * sheet in hoja_sellada, en_memoria runs the conversion, and AvisosGrabados keeps the messages.
 * Three outcomes are told apart: lines with one success message, no lines with an error box when a
 * row is refused, and a thrown Fallo when a required column is missing. The conversion prepares
 * the sheet in place, so tests that render single rows run it first and then read the same sheet.
 */
#include "registers/compras.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "registers/avisos_grabados.h"
#include "registers/diseno_registro.h"
#include "registers/encabezados_de_plantilla.h"
#include "registers/hojas_de_registro.h"
#include "registers/lineas_en_memoria.h"
#include "sheet/base/fallo.h"
#include "sheet/hoja_de_prueba.h"
#include "sheet/preparaciones.h"

namespace kestravo {
namespace {

using test::Aviso;
using test::AvisosGrabados;
using test::Celdas;
using test::con;
using test::en_memoria;
using test::entero;
using test::fecha;
using test::real;
using test::sin;
using test::texto;

// A reference rather than a copy, so the pointer kept in CasoFila leads to the shared list, which
// lives as long as the program.
const std::vector<std::string>& kPlantilla = test::kPlantillaCompras;

// The ten columns the preparation cannot do without.
const std::vector<std::string> kRequeridas = {
    "FECHA EMISION", "FECHA VTO",  "FECHA EMISION DETRACCION", "FECHA REF. CP", "TIPO CP",
    "NUMERO CP",     "SERIE CP",   "TIPO DOC.",                "NUMERO DOC.",   "RAZON SOCIAL"};

// The taxpayer's own name, stamped on every row and written as field 2. It is not the "RAZON
// SOCIAL" column, which names the supplier and goes to field 14.
constexpr const char* kRazonSocial = "MI EMPRESA S.A.C.";

// The typical row of a purchase: an invoice with its supplier and amounts.
Celdas fila_tipica() {
    // Codes and amounts are integers here, so the expected lines also show the formatting: type 1
    // becomes "01" and 100 becomes "100.00". Columns not listed stay empty.
    return {{"FECHA EMISION", fecha(2026, 3, 5)},
            {"TIPO CP", entero(1)},
            {"SERIE CP", texto("F001")},
            {"NUMERO CP", entero(123)},
            {"TIPO DOC.", entero(6)},
            {"NUMERO DOC.", texto("20987654321")},
            {"RAZON SOCIAL", texto("PROVEEDOR S.R.L.")},
            {"BASE IMPONIBLE", entero(100)},
            {"IGV", entero(18)},
            {"IMPORTE TOTAL", entero(118)}};
}

// The sheet as the job hands it to the conversion for RUC 20123456789 and period 202603.
Hoja hoja_sellada(const std::vector<std::string>& columnas, const std::vector<Celdas>& filas,
                  std::string_view razon_social = kRazonSocial) {
    // A row given as {} is therefore not blank for the conversion: it still carries the period,
    // the RUC and the taxpayer's name, and it yields a complete line.
    return test::hoja_sellada(
        columnas, filas, {.ruc = "20123456789", .periodo = "202603", .razon_social = razon_social});
}

// Compared with the whole list of calls, so an extra warning or box fails a test just as a missing
// success message does.
const std::vector<Aviso> kSoloExito = {Aviso::diagnostico("Procesamiento exitoso.")};

// ---- One row, one record line ----

struct CasoFila {
    // Used as the suffix of the test's name, so within one suite it must be unique and made of
    // ASCII letters, digits or underscores.
    const char* nombre;
    Celdas celdas;
    // The line without its CR LF. It has 37 fields, counted from 1: 5 and 6 are the emission and
    // due dates, 7 to 10 are type, series, DUA and number, and 12 to 14 are the supplier. Fields
    // 15 to 25 are amounts, with "VALOR ADQ. NO GRAV." in 21 and "OTROS" in 24. Fields 26 and 27
    // are currency and rate, 28 to 30 and 32 are the referenced document, and 33 is "1" in all
    // these cases.
    const char* linea;
    // Kept as a pointer, so the list must outlive the parameters that GoogleTest stores; both
    // lists used here are at namespace scope.
    const std::vector<std::string>* columnas = &kPlantilla;
    const char* razon_social = kRazonSocial;
};

class LineaDeCompra : public testing::TestWithParam<CasoFila> {};

// One row goes in and the whole output is compared, so a value that lands in a neighbouring field
// or an extra separator fails the case.
TEST_P(LineaDeCompra, UnaLineaPorFila) {
    const CasoFila& c = GetParam();
    Hoja hoja = hoja_sellada(*c.columnas, {c.celdas}, c.razon_social);
    AvisosGrabados avisos;

    const std::optional<LineasTxt> lineas = en_memoria(generar_compras, hoja, avisos);

    // An assertion rather than an expectation, because the lines below dereference the optional
    // and that is undefined when it is empty.
    ASSERT_TRUE(lineas.has_value());
    ASSERT_EQ(lineas->cantidad(), 1u);
    // The terminator belongs to the contents, even after the last line.
    EXPECT_EQ(lineas->contenido(), std::string(c.linea) + "\r\n");
    EXPECT_EQ(avisos.llamadas, kSoloExito);
}

// The cases fix how each kind of value is rendered. TIPO CP is filled with zeros to two
// characters, after a leading sign: blank gives "00", "-" gives "-0" and "RH" stays. An amount
// that cannot be read, such as "18,00", counts as 0.00 and does not refuse the row. A due date
// that is not a date is left empty. NUMERO REF. loses its leading zeros ("000123" gives "123"),
// while NUMERO DOC. keeps them and loses only the blanks around it. A final ".0" is dropped even
// from a name: "SERVICIOS 2.0" gives "SERVICIOS 2".
INSTANTIATE_TEST_SUITE_P(
    Casos, LineaDeCompra,
    testing::Values(
        CasoFila{.nombre = "FilaTipica",
                 .celdas = fila_tipica(),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|"
                          "20987654321|PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|118.00|PEN|||||||1||||"},
        CasoFila{.nombre = "ConTipoCambioYReferencia",
                 .celdas = con(fila_tipica(), {{"TIPO CAMBIO", real(3.75)},
                                               {"FECHA REF. CP", fecha(2026, 2, 20)},
                                               {"TIPO REF. CP", entero(1)},
                                               {"SERIE REF.", texto("F001")},
                                               {"NUMERO REF.", entero(45)}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|"
                          "20987654321|PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|118.00|USD|3.750|20/02/2026|01|F001||45|1||||"},
        CasoFila{.nombre = "FilaVacia",
                 .celdas = {},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN|||||||1||||"},
        CasoFila{.nombre = "FilaVaciaSoloColumnasRequeridas",
                 .celdas = {},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN|||||||1||||",
                 .columnas = &kRequeridas},
        CasoFila{.nombre = "CadaMontoEnSuCampo",
                 .celdas = {{"BASE IMPONIBLE", real(100.5)},
                            {"IGV", real(18.09)},
                            {"VALOR ADQ. NO GRAV.", entero(7)},
                            {"OTROS", real(1.25)},
                            {"IMPORTE TOTAL", real(126.84)}},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||100.50|18.09|0.00|"
                          "0.00|0.00|0.00|7.00|0.00|0.00|1.25|126.84|PEN|||||||1||||"},
        CasoFila{.nombre = "IgvTextoConComaDaCero",
                 .celdas = con(fila_tipica(), {{"IGV", texto("18,00")}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|"
                          "20987654321|PROVEEDOR S.R.L.|100.00|0.00|0.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|118.00|PEN|||||||1||||"},
        CasoFila{.nombre = "TipoCpRHSeQueda",
                 .celdas = {{"TIPO CP", texto("RH")}},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||||RH|||||0|||0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN|||||||1||||"},
        CasoFila{.nombre = "TipoCpGuionDaGuionCero",
                 .celdas = {{"TIPO CP", texto("-")}},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||||-0|||||0|||0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN|||||||1||||"},
        // Normalisation drops the ".0" before the zero-fill, or the code would be "1.0".
        CasoFila{.nombre = "CodigosRealesSinPuntoCero",
                 .celdas = {{"TIPO CP", real(1.0)},
                            {"NUMERO CP", real(123.0)},
                            {"TIPO DOC.", real(6.0)}},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||||01|||123||6|||0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN|||||||1||||"},
        CasoFila{.nombre = "DuaEntero",
                 .celdas = {{"DUA", entero(2024)}},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||||00||2024|||0|||0.00|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN|||||||1||||"},
        CasoFila{.nombre = "DuaReal",
                 .celdas = {{"DUA", real(2024.0)}},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||||00||2024|||0|||0.00|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN|||||||1||||"},
        CasoFila{.nombre = "NumeroRefTextoConCeros",
                 .celdas = {{"NUMERO REF.", texto("000123")}},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN||||||123|1||||"},
        CasoFila{.nombre = "TipoRefCpDosCifras",
                 .celdas = {{"TIPO REF. CP", entero(1)}},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN|||01||||1||||"},
        CasoFila{.nombre = "SerieRefNiNormalizadaNiRecortada",
                 .celdas = {{"SERIE REF.", texto(" F001 ")}},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN|||| F001 |||1||||"},
        CasoFila{.nombre = "SerieRefRealConPuntoCero",
                 .celdas = {{"SERIE REF.", real(1.0)}},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN||||1.0|||1||||"},
        CasoFila{.nombre = "FechaVtoTexto",
                 .celdas = {{"FECHA VTO", texto("05/03/2026")}},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603|||05/03/2026|00|||||0|||0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN|||||||1||||"},
        CasoFila{.nombre = "FechaVtoPendienteQuedaVacia",
                 .celdas = {{"FECHA VTO", texto("pendiente")}},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN|||||||1||||"},
        CasoFila{.nombre = "FechaEmisionConHoraSoloFecha",
                 .celdas = {{"FECHA EMISION", fecha(2026, 3, 5, 10, 30)}},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||00|||||0|||0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN|||||||1||||"},
        CasoFila{.nombre = "FechaRefTexto",
                 .celdas = {{"FECHA REF. CP", texto("20/02/2026")}},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN||20/02/2026|||||1||||"},
        CasoFila{.nombre = "RazonSocialServicios20",
                 .celdas = {{"RAZON SOCIAL", texto("SERVICIOS 2.0")}},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0||SERVICIOS 2|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN|||||||1||||"},
        // Trimming takes the line feed off the end, so the row is not refused.
        CasoFila{.nombre = "RazonSocialConSaltoFinalRecortado",
                 .celdas = {{"RAZON SOCIAL", texto("ACME\n")}},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0||ACME|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN|||||||1||||"},
        CasoFila{.nombre = "NumeroDocRecortadoConCeros",
                 .celdas = {{"NUMERO DOC.", texto(" 0412345\u00A0")}},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|0412345||0.00|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN|||||||1||||"},
        CasoFila{.nombre = "RazonEmisorConBlancosFinales",
                 .celdas = {},
                 .linea = "20123456789|MI EMPRESA  |202603||||00|||||0|||0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN|||||||1||||",
                 .razon_social = "MI EMPRESA  "},
        // A column no field reads may hold anything, a field separator included.
        CasoFila{.nombre = "NumeroDetraccionIgnorada",
                 .celdas = {{"NUMERO DETRACCION", texto("A|B\nC")}},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN|||||||1||||"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- Currency and exchange rate (fields 26 and 27) ----

struct CasoCambio {
    const char* nombre;
    // A missing column and an empty cell are separate cases, because TIPO CAMBIO is not among the
    // required columns and its absence must not fail the run.
    std::optional<ValorCelda> tipo_cambio;  // nothing: the sheet has no such column
    const char* linea;
};

class MonedaYTipoCambio : public testing::TestWithParam<CasoCambio> {};

// The row holds nothing but the rate, so the expected lines differ from one another only in fields
// 26 and 27.
TEST_P(MonedaYTipoCambio, Campos26y27) {
    const CasoCambio& c = GetParam();
    Celdas celdas;
    if (c.tipo_cambio) celdas.emplace_back("TIPO CAMBIO", *c.tipo_cambio);
    // Without a value the column itself is taken out of the sheet, rather than left there empty.
    Hoja hoja = hoja_sellada(c.tipo_cambio ? kPlantilla : sin(kPlantilla, {"TIPO CAMBIO"}),
                             {celdas});
    AvisosGrabados avisos;

    const std::optional<LineasTxt> lineas = en_memoria(generar_compras, hoja, avisos);

    ASSERT_TRUE(lineas.has_value());
    EXPECT_EQ(lineas->contenido(), std::string(c.linea) + "\r\n");
}

// Field 26 is "PEN" and field 27 is empty: the line shared by the six cases that count as having
// no rate.
constexpr const char* kLineaPen =
    "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
    "0.00|0.00|0.00|0.00|PEN|||||||1||||";

// The choice rests on the text of the value, not on its amount. An empty text, "0" and "0.0" mean
// no rate and give PEN; integer 0 and real 0.0 fall there too. Anything else gives USD, even
// "0.00" or " 0", which equal zero as numbers. Field 27 then tells two situations apart: a text
// read as a number has three decimals (3.75 gives "3.750"), while one that cannot be read, such as
// "3,75" or "abc", gives "0.00".
INSTANTIATE_TEST_SUITE_P(
    Casos, MonedaYTipoCambio,
    testing::Values(
        CasoCambio{"SinColumna", std::nullopt, kLineaPen},
        CasoCambio{"TextoVacio", texto(""), kLineaPen},
        CasoCambio{"EnteroCero", entero(0), kLineaPen},
        CasoCambio{"RealCero", real(0.0), kLineaPen},
        CasoCambio{"TextoCero", texto("0"), kLineaPen},
        CasoCambio{"TextoCeroPuntoCero", texto("0.0"), kLineaPen},
        CasoCambio{"Real375", real(3.75),
                   "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||0.00|0.00|0.00|0.00|"
                   "0.00|0.00|0.00|0.00|0.00|0.00|0.00|USD|3.750||||||1||||"},
        CasoCambio{"Entero4", entero(4),
                   "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||0.00|0.00|0.00|0.00|"
                   "0.00|0.00|0.00|0.00|0.00|0.00|0.00|USD|4.000||||||1||||"},
        CasoCambio{"TextoCeroDosDecimales", texto("0.00"),
                   "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||0.00|0.00|0.00|0.00|"
                   "0.00|0.00|0.00|0.00|0.00|0.00|0.00|USD|0.000||||||1||||"},
        CasoCambio{"TextoCeroConBlanco", texto(" 0"),
                   "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||0.00|0.00|0.00|0.00|"
                   "0.00|0.00|0.00|0.00|0.00|0.00|0.00|USD|0.000||||||1||||"},
        // The text of -0.0 is "-0.0", none of the three texts that mean no rate.
        CasoCambio{"RealMenosCero", real(-0.0),
                   "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||0.00|0.00|0.00|0.00|"
                   "0.00|0.00|0.00|0.00|0.00|0.00|0.00|USD|-0.000||||||1||||"},
        CasoCambio{"TextoConComa", texto("3,75"),
                   "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||0.00|0.00|0.00|0.00|"
                   "0.00|0.00|0.00|0.00|0.00|0.00|0.00|USD|0.00||||||1||||"},
        CasoCambio{"TextoBlanco", texto(" "),
                   "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||0.00|0.00|0.00|0.00|"
                   "0.00|0.00|0.00|0.00|0.00|0.00|0.00|USD|0.00||||||1||||"},
        CasoCambio{"TextoAbc", texto("abc"),
                   "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||0.00|0.00|0.00|0.00|"
                   "0.00|0.00|0.00|0.00|0.00|0.00|0.00|USD|0.00||||||1||||"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- Several rows ----

TEST(GenerarCompras, SinTipoCambioCadaLineaEnSolesYEnOrden) {
    // The blank row sits between two typical ones that differ only in their number, 123 and 124,
    // so a lost, repeated or swapped line changes the result.
    Hoja hoja = hoja_sellada(sin(kPlantilla, {"TIPO CAMBIO"}),
                             {fila_tipica(), {}, con(fila_tipica(), {{"NUMERO CP", entero(124)}})});
    AvisosGrabados avisos;

    const std::optional<LineasTxt> lineas = en_memoria(generar_compras, hoja, avisos);

    ASSERT_TRUE(lineas.has_value());
    // One comparison covers the order of the lines, the CR LF after each of them and the absence
    // of anything beyond the third.
    EXPECT_EQ(lineas->contenido(),
              "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|20987654321|"
              "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|PEN|"
              "||||||1||||\r\n"
              "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||0.00|0.00|0.00|0.00|0.00|0.00|"
              "0.00|0.00|0.00|0.00|0.00|PEN|||||||1||||\r\n"
              "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||124||6|20987654321|"
              "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|PEN|"
              "||||||1||||\r\n");
    // The success message belongs to the run, not to the row: three rows still give one.
    EXPECT_EQ(avisos.llamadas, kSoloExito);
}

// A sheet without data rows is a success with zero lines. It must stay distinct from the empty
// optional, which en_memoria keeps for a run in which a row failed.
TEST(GenerarCompras, SoloEncabezadoDaListaVaciaYExito) {
    Hoja hoja = hoja_sellada(kPlantilla, {});
    AvisosGrabados avisos;

    const std::optional<LineasTxt> lineas = en_memoria(generar_compras, hoja, avisos);

    ASSERT_TRUE(lineas.has_value());
    EXPECT_EQ(lineas->cantidad(), 0u);
    EXPECT_EQ(lineas->contenido(), "");
    EXPECT_EQ(avisos.llamadas, kSoloExito);
}

TEST(ComprasFilaATxt, LineaSinFinDeLineaDeUnaHojaPreparada) {
    // The typical row comes second, so reading the wrong row would give the blank row's line
    // instead.
    Hoja hoja = hoja_sellada(kPlantilla, {{}, fila_tipica()});
    AvisosGrabados avisos;
    // Run for its effect on the sheet: compras_fila_a_txt is given a row whose columns the
    // conversion has already prepared. The lines themselves are dropped.
    ASSERT_TRUE(en_memoria(generar_compras, hoja, avisos).has_value());

    // Rows are counted from 0 without the header, so fila(1) is the second data row. The result
    // has no CR LF; callers that join lines add it.
    EXPECT_EQ(compras_fila_a_txt(hoja.fila(1)),
              "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|20987654321|"
              "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|PEN|"
              "||||||1||||");
}

// ---- Preparation: the first missing column in preparation order ----

struct CasoFaltante {
    const char* nombre;
    // The order of these names has no effect, since `sin` removes columns by membership.
    std::vector<std::string> quitar;
    // The failure's description is just the column's name in single quotes.
    const char* descripcion;
};

class ColumnaRequeridaFaltante : public testing::TestWithParam<CasoFaltante> {};

// A missing column is reported by an exception and not by an empty optional, because it concerns
// the whole sheet and is found before any line is made.
TEST_P(ColumnaRequeridaFaltante, FallaSinMostrarNada) {
    const CasoFaltante& c = GetParam();
    Hoja hoja = hoja_sellada(sin(kPlantilla, c.quitar), {{}});
    AvisosGrabados avisos;

    try {
        en_memoria(generar_compras, hoja, avisos);
        // Reached only when nothing was thrown. FAIL returns from the test, so the final check
        // runs only after the exception has been caught.
        FAIL() << "se esperaba la falta de " << c.descripcion;
    } catch (const Fallo& f) {
        EXPECT_EQ(f.tipo(), TipoFallo::columna_faltante);
        EXPECT_EQ(f.descripcion(), c.descripcion);
    }
    // Neither the success message nor an error box may appear: at this stage the exception is the
    // only report.
    EXPECT_TRUE(avisos.llamadas.empty());
}

// Columns are looked for in the order of kRequeridas, the four dates first and then the six texts,
// and the first one missing is named. Where several are removed from a case other than the first,
// they are listed in reverse, so the answer cannot come from the order of that list. For example,
// without "TIPO CP" and "FECHA VTO" the failure names 'FECHA VTO'.
INSTANTIATE_TEST_SUITE_P(
    Orden, ColumnaRequeridaFaltante,
    testing::Values(
        CasoFaltante{"NingunaRequerida", kRequeridas, "'FECHA EMISION'"},
        CasoFaltante{"FechaVtoYTipoCp", {"TIPO CP", "FECHA VTO"}, "'FECHA VTO'"},
        CasoFaltante{"SoloFechaEmisionDetraccion", {"FECHA EMISION DETRACCION"},
                     "'FECHA EMISION DETRACCION'"},
        CasoFaltante{"FechaRefYTextos", {"RAZON SOCIAL", "TIPO CP", "FECHA REF. CP"},
                     "'FECHA REF. CP'"},
        CasoFaltante{"TipoCpYRazonSocial", {"RAZON SOCIAL", "TIPO CP"}, "'TIPO CP'"},
        // The list normalises "NUMERO CP" before "SERIE CP", unlike the template's order.
        CasoFaltante{"SerieCpYNumeroCp", {"SERIE CP", "NUMERO CP"}, "'NUMERO CP'"},
        CasoFaltante{"SerieCpYTipoDoc", {"TIPO DOC.", "SERIE CP"}, "'SERIE CP'"},
        CasoFaltante{"TipoDocYNumeroDoc", {"NUMERO DOC.", "TIPO DOC."}, "'TIPO DOC.'"},
        CasoFaltante{"NumeroDocYRazonSocial", {"RAZON SOCIAL", "NUMERO DOC."}, "'NUMERO DOC.'"},
        CasoFaltante{"SoloRazonSocial", {"RAZON SOCIAL"}, "'RAZON SOCIAL'"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- Row stage: a value that would corrupt its record refuses the row ----

constexpr const char* kTextoCaja = "\n\nRevisa si hay celdas vacías en columnas numéricas.";

struct CasoRechazo {
    const char* nombre;
    // An empty list leaves that row typical, for the cases in which the taxpayer's name is what
    // gets refused.
    Celdas segunda_fila;  // changes to the typical row in the sheet's row 3
    const char* descripcion;
    // Stamped on all the rows, so a bad character here already fails at the first data row.
    const char* razon_social = kRazonSocial;
};

class FilaRechazada : public testing::TestWithParam<CasoRechazo> {};

// The first row is good unless the taxpayer's name is bad, so the cases also show that one refused
// row discards the lines of the rows before it.
TEST_P(FilaRechazada, CajaDeErrorDeDatosYNingunaLinea) {
    const CasoRechazo& c = GetParam();
    // Failures count rows as the sheet shows them, with the header as row 1. The second data row,
    // index 1, is therefore reported as "Fila 3".
    Hoja hoja = hoja_sellada(kPlantilla, {fila_tipica(), con(fila_tipica(), c.segunda_fila)},
                             c.razon_social);
    AvisosGrabados avisos;

    const std::optional<LineasTxt> lineas = en_memoria(generar_compras, hoja, avisos);

    EXPECT_FALSE(lineas.has_value());
    const std::string e = c.descripcion;
    // Asserted first, because the checks below index the list.
    ASSERT_EQ(avisos.llamadas.size(), 3u);
    // The diagnostic lines come before the box, and the same description appears in both the first
    // line and the box.
    EXPECT_EQ(avisos.llamadas[0], Aviso::diagnostico("Error crítico en la fila: " + e));
    EXPECT_EQ(avisos.llamadas[1].tipo, Aviso::Tipo::diagnostico);  // the failure's trace
    // The trace only has to hold something; its wording is left open here.
    EXPECT_NE(avisos.llamadas[1].texto, "");
    // The box wraps the description between a fixed opening and the advice in kTextoCaja, so a
    // change to either text shows up here.
    EXPECT_EQ(avisos.llamadas[2],
              Aviso::error("Error de Datos", "No se pudo procesar: " + e + kTextoCaja));
}

// A "|" would add a field and a CR or LF would split the record, so either one refuses the row,
// and CR LF together gives a single message. Where the character sits matters only in trimmed
// columns: RAZON SOCIAL accepts "ACME\n", which is cut to "ACME", but refuses "ACME\nSAC". SERIE
// REF. and the taxpayer's name are written untrimmed, so for them a line feed at the very end is
// refused as well.
INSTANTIATE_TEST_SUITE_P(
    Casos, FilaRechazada,
    testing::Values(
        CasoRechazo{"RazonSocialConBarra",
                    {{"RAZON SOCIAL", texto("ACME|SAC")}},
                    "Fila 3, columna 'RAZON SOCIAL': el texto contiene \"|\", que separa los "
                    "campos del registro."},
        CasoRechazo{"RazonSocialConSaltoDeLinea",
                    {{"RAZON SOCIAL", texto("ACME\nSAC")}},
                    "Fila 3, columna 'RAZON SOCIAL': el texto contiene un salto de línea, que "
                    "partiría el registro en dos líneas."},
        CasoRechazo{"RazonSocialConRetornoDeCarro",
                    {{"RAZON SOCIAL", texto("ACME\rSAC")}},
                    "Fila 3, columna 'RAZON SOCIAL': el texto contiene un salto de línea, que "
                    "partiría el registro en dos líneas."},
        CasoRechazo{"RazonSocialConCrLf",
                    {{"RAZON SOCIAL", texto("ACME\r\nSAC")}},
                    "Fila 3, columna 'RAZON SOCIAL': el texto contiene un salto de línea, que "
                    "partiría el registro en dos líneas."},
        CasoRechazo{"NumeroDocConSaltoDeLinea",
                    {{"NUMERO DOC.", texto("2098\n7654321")}},
                    "Fila 3, columna 'NUMERO DOC.': el texto contiene un salto de línea, que "
                    "partiría el registro en dos líneas."},
        CasoRechazo{"SerieRefConBarra",
                    {{"SERIE REF.", texto("F|1")}},
                    "Fila 3, columna 'SERIE REF.': el texto contiene \"|\", que separa los "
                    "campos del registro."},
        // Field 30 is not trimmed: a line feed at its end still splits the record.
        CasoRechazo{"SerieRefConSaltoFinal",
                    {{"SERIE REF.", texto("F001\n")}},
                    "Fila 3, columna 'SERIE REF.': el texto contiene un salto de línea, que "
                    "partiría el registro en dos líneas."},
        // The typed business name is on every row: the first data row is refused.
        CasoRechazo{"RazonEmisorConBarra",
                    {},
                    "Fila 2, columna 'RAZON SOCIAL EMISOR': el texto contiene \"|\", que "
                    "separa los campos del registro.",
                    "MI|EMPRESA"},
        CasoRechazo{"RazonEmisorConSaltoDeLinea",
                    {},
                    "Fila 2, columna 'RAZON SOCIAL EMISOR': el texto contiene un salto de "
                    "línea, que partiría el registro en dos líneas.",
                    "MI\nEMPRESA"},
        CasoRechazo{"RazonEmisorConRetornoDeCarro",
                    {},
                    "Fila 2, columna 'RAZON SOCIAL EMISOR': el texto contiene un salto de "
                    "línea, que partiría el registro en dos líneas.",
                    "MI\rEMPRESA"},
        CasoRechazo{"RazonEmisorConSaltoFinal",
                    {},
                    "Fila 2, columna 'RAZON SOCIAL EMISOR': el texto contiene un salto de "
                    "línea, que partiría el registro en dos líneas.",
                    "MI EMPRESA\n"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// Shows that the refusal comes from rendering a single row, with the same description that the
// whole run puts in its box.
TEST(ComprasFilaATxt, FilaConBarraFallaConSuDescripcion) {
    Hoja hoja = hoja_sellada(kPlantilla, {fila_tipica(), {{"RAZON SOCIAL", texto("A|B")}}});
    AvisosGrabados avisos;
    // The run fails at its second row, but by then the columns are prepared, so the rows can still
    // be rendered one by one below.
    ASSERT_FALSE(en_memoria(generar_compras, hoja, avisos).has_value());

    // A bad row does not affect the others: the first one still renders after the failed run.
    EXPECT_NO_THROW(compras_fila_a_txt(hoja.fila(0)));
    try {
        compras_fila_a_txt(hoja.fila(1));
        FAIL() << "se esperaba FalloFila";
    } catch (const FalloFila& f) {
        // The row number comes with the row itself: index 1 plus the header and the count from 1
        // gives "Fila 3".
        EXPECT_STREQ(f.what(),
                     "Fila 3, columna 'RAZON SOCIAL': el texto contiene \"|\", que separa los "
                     "campos del registro.");
    }
}

// ---- The text columns are normalised as the lines are rendered ----

// Each of the six text columns gives the bytes it gave when the column was first turned
// into normalised texts, stored, and then rendered as plain text.
TEST(GenerarCompras, ColumnasDeTextoComoSiSeHubieranNormalizadoAntes) {
    // The same value goes into all six columns of a row, so one line compares them together.
    const std::vector<std::string> kColumnasTexto = {"TIPO CP",     "NUMERO CP",   "SERIE CP",
                                                     "TIPO DOC.",   "NUMERO DOC.", "RAZON SOCIAL"};
    // Values at the edges of normalisation: reals with and without a fraction, negative zero,
    // not-a-number as a real and as text, texts ending in ".0", blanks around a text including
    // U+00A0, and leading zeros. The line feed of "5.0\n" is at the end, where trimming removes
    // it, so no row is refused. The last two entries meet as the same empty text, because
    // hoja_sellada fills empty cells with it.
    const std::vector<ValorCelda> valores = {
        real(5.0),          real(-0.0),         entero(20123456789),  real(12.5),
        real(1e16),         real(std::nan("")), ValorCelda::booleano(true),
        fecha(2024, 1, 5, 10, 30),              texto("10.00"),       texto("SERVICIOS 2.0"),
        texto(" 12.0 "),    texto("F001 "),     texto("ACME S.A.C.\u00A0"), texto("5.0\n"),
        texto("nan"),       texto("nan.0"),     texto(" nan"),        texto("00012345"),
        ValorCelda::vacio(), texto("")};
    std::vector<Celdas> filas;
    for (const ValorCelda& v : valores) {
        Celdas fila = fila_tipica();
        // `con` returns a changed copy, so the row is built up one column at a time from the
        // typical one.
        for (const std::string& c : kColumnasTexto) fila = con(fila, {{c, v}});
        filas.push_back(fila);
    }
    Hoja hoja = hoja_sellada(kPlantilla, filas);
    AvisosGrabados avisos;
    const std::optional<LineasTxt> lineas = en_memoria(generar_compras, hoja, avisos);
    ASSERT_TRUE(lineas.has_value());

    // A second sheet is needed because the run above has already changed the first one.
    Hoja antes = hoja_sellada(kPlantilla, filas);
    // This sheet does not pass through generar_compras, so its date columns are converted here;
    // otherwise the lines could differ in their dates rather than in the texts under test.
    for (const char* c : {"FECHA EMISION", "FECHA VTO", "FECHA EMISION DETRACCION", "FECHA REF. CP"}) {
        convertir_columna_fecha(antes, c);
    }
    // The earlier way: the normalised texts are stored in the sheet before any line is rendered.
    normalizar_columnas_texto(antes, {kColumnasTexto.begin(), kColumnasTexto.end()}, false);
    // A copy of the field table, so that clearing the flag does not touch the table the conversion
    // uses.
    std::vector<Campo> como_texto(campos_compras().begin(), campos_compras().end());
    // With the flag left on, the stored texts would be normalised a second time while rendering,
    // and the two ways would no longer be compared.
    for (Campo& campo : como_texto) campo.normalizado = false;
    for (std::size_t i = 0; i < valores.size(); ++i) {
        // Row i holds valores[i], so the index in the message identifies the value that differs.
        EXPECT_EQ(lineas->linea(i), linea_de_fila(como_texto, antes.fila(i))) << "valor " << i;
    }
}

// ---- Many rows: the register is built on both cores, in sheet order ----

struct CasoMuchas {
    const char* nombre;
    // Add 2 to get the sheet row: one for the header and one because sheet rows count from 1.
    std::vector<std::size_t> con_barra;  // 0-based data rows whose business name holds "|"
    // Zero can stand for success because row 1 is the header and no data row has a number below 2.
    std::size_t reportada;               // the sheet row the failure names; 0: none fails
};

class MuchasFilas : public testing::TestWithParam<CasoMuchas> {};

// Rows enough to pass the sample lines and fill several blocks, built on both cores and
// handed over in turn.
TEST_P(MuchasFilas, PrimeraFilaQueFallaEnOrdenDeHoja) {
    constexpr std::size_t kFilas = 12'000;
    std::vector<Celdas> filas;
    for (std::size_t i = 0; i < kFilas; ++i) {
        // Each row has its own number, so blocks joined in the wrong order would change the
        // contents.
        filas.push_back(con(fila_tipica(), {{"NUMERO CP", entero(static_cast<std::int64_t>(i))}}));
    }
    // Marked rows keep their number and change only the supplier's name, which makes RAZON SOCIAL
    // the column that the failure has to name.
    for (const std::size_t i : GetParam().con_barra) {
        filas[i] = con(filas[i], {{"RAZON SOCIAL", texto("ACME|SAC")}});
    }
    Hoja hoja = hoja_sellada(kPlantilla, filas);
    AvisosGrabados avisos;

    const std::optional<LineasTxt> lineas = en_memoria(generar_compras, hoja, avisos);

    if (GetParam().reportada == 0) {
        ASSERT_TRUE(lineas.has_value());
        EXPECT_EQ(lineas->cantidad(), kFilas);
        std::string esperado;
        for (std::size_t i = 0; i < kFilas; ++i) {
            // The expected text is built one row after another from the sheet the run prepared. It
            // therefore checks order and completeness, while the format of a line is fixed by the
            // cases further up.
            esperado += compras_fila_a_txt(hoja.fila(i)) + "\r\n";
        }
        EXPECT_TRUE(lineas->contenido() == esperado);  // 2 MB: not printed on failure
        return;
    }
    EXPECT_FALSE(lineas.has_value());
    const std::string fila = std::to_string(GetParam().reportada);
    ASSERT_EQ(avisos.llamadas.size(), 3u);
    // The comma after the number is part of the search, so row 102 cannot be taken for a longer
    // number that starts with the same digits.
    EXPECT_NE(avisos.llamadas[0].texto.find("Fila " + fila + ", columna 'RAZON SOCIAL'"),
              std::string::npos)
        << avisos.llamadas[0].texto;
    // The trace must name the same row as the message, again with text after the number to close
    // it.
    EXPECT_NE(avisos.llamadas[1].texto.find("de la fila " + fila + " de la hoja"), std::string::npos)
        << avisos.llamadas[1].texto;
}

// The reported row is the smallest marked index plus 2: 100 gives 102, 6,000 gives 6,002 and 9,000
// gives 9,002. Three cases mark a second, later row, which may be reached first when two cores
// work at once but must not be the one reported. The last case marks index 11,999, the final row
// of the 12,000, and expects 12,001, so the end of the sheet is covered too.
INSTANTIATE_TEST_SUITE_P(
    Casos, MuchasFilas,
    testing::Values(CasoMuchas{"NingunaFalla", {}, 0},
                    CasoMuchas{"EnLaMuestra", {100, 11'000}, 102},
                    CasoMuchas{"EnDosBloques", {6'000, 11'000}, 6'002},
                    CasoMuchas{"SoloEnBloquesPosteriores", {9'000, 11'999}, 9'002},
                    CasoMuchas{"EnLaUltimaFila", {11'999}, 12'001}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

}  // namespace
}  // namespace kestravo
