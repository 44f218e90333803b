/*
 * Checks how a sheet of purchases from non-residents becomes bar-separated record lines, first by
 * running the generator in memory and then by running the whole job on a workbook in a temporary
 * folder. The tests build a sheet from a few named cells, run it with a recorder of notices and
 * compare full text, so a shifted field cannot pass unseen. Failures take two routes: a missing
 * emission date column throws, while a bad value in a row gives no result and one error notice.
 * Expected lines shared by several cases are kept once, ahead of the case tables.
 */
#include "registers/no_domiciliado.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "registers/archivos_escritos.h"
#include "registers/avisos_grabados.h"
#include "registers/diseno_registro.h"
#include "registers/encabezados_de_plantilla.h"
#include "registers/hojas_de_registro.h"
#include "registers/lineas_en_memoria.h"
#include "run/procesar.h"
#include "sheet/base/fallo.h"
#include "sheet/hoja_de_prueba.h"
#include "support/temp_dir.h"
#include "support/xlsx_builder.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;
using test::archivos_en;
using test::Aviso;
using test::AvisosGrabados;
using test::Cell;
using test::Celdas;
using test::con;
using test::en_memoria;
using test::entero;
using test::entradas_zip;
using test::fecha;
using test::leer_archivo;
using test::real;
using test::separadores;
using test::sin;
using test::texto;

// Bound by reference, so the tests use the one shared header list and CasoFila can take its
// address as a default.
const std::vector<std::string>& kPlantilla = test::kPlantillaNoDomiciliados;

// The smallest header that the conversion accepts; the other columns are then absent rather than
// blank.
const std::vector<std::string> kSoloFecha = {"FECHA DE EMISION"};

// Taxpayer data that must appear in no field of this register.
constexpr const char* kRuc = "20999888777";
constexpr const char* kRazonSocial = "EMPRESA QUE NO VA S.A.";

// A service bought abroad in dollars, with its withholding; the sheet's own period is one
// the user typed in another form.
Celdas fila_tipica() {
    // The series has a trailing blank and the supplier's name has blanks on both sides, so the
    // expected line also proves that those two fields are trimmed. The amounts agree with each
    // other: 30 percent of 1000.50 is 300.15. Tests that need a variant pass this row to con with
    // the cells to replace.
    return {{"PERIODO", texto("2024/03")},
            {"FECHA DE EMISION", fecha(2024, 3, 5)},
            {"TIPO CP", entero(1)},
            {"SERIE CP", texto("F001 ")},
            {"NUMERO CP", entero(4512)},
            {"VALOR DE LAS ADQUISICIONES", real(1000.5)},
            {"OTROS CONCEPTOS", entero(0)},
            {"IMPORTE TOTAL", real(1000.5)},
            {"TIPO DE CAMBIO", real(3.8)},
            {"PAIS DE RESIDENCIA", entero(9249)},
            {"APELLIDOS Y NOMBRES", texto(" PROVEEDOR EXTERIOR INC. ")},
            {"DOMICILIO", texto("1 MAIN ST, NEW YORK")},
            {"RAZON SOCIAL DEL BENEFICIARIO", texto("BENEFICIARIO LLC")},
            {"PAIS DEL BENEFICIARIO", entero(9249)},
            {"VINCULO", entero(1)},
            {"RENTA BRUTA", real(1000.5)},
            {"DEDUCCIONES", entero(0)},
            {"RENTA NETA", real(1000.5)},
            {"TASA DE RETENCION", entero(30)},
            {"IMPUESTO RETENIDO", real(300.15)},
            {"CONVENIO", entero(0)},
            {"TIPO DE RENTA", entero(17)},
            {"MODALIDAD DEL SERVICIO", entero(1)},
            {"APLICACION DEL PENULTIMO PARRAFO", entero(1)}};
}

// Counting from 1, the emission date is field 3, the currency 15, the rate 16 and the withheld tax
// 29. The codes 1, 1 and 0 of TIPO CP, VINCULO and CONVENIO come out as 01, 01 and 00, while
// MODALIDAD DEL SERVICIO stays 1. Field 34 is the last one filled; the eleven bars after it
// delimit the empty fields 35 to 45.
constexpr const char* kLineaTipica =
    "202403||05/03/2024|01|F001|4512|1000.50|0.00|1000.50|||||0.00|USD|3.800|9249|"
    "PROVEEDOR EXTERIOR INC.|1 MAIN ST, NEW YORK|||BENEFICIARIO LLC|9249|01|1000.50|0.00|"
    "1000.50|30.00|300.15|00||17|1|1|||||||||||";

// A row without values still carries the period, nine amounts of 0.00 (fields 7 to 9, 14 and 25 to
// 29) and PEN in field 15. Cases with an unreadable or impossible date, such as 31/02/2024, expect
// this same line, because the date field is then left empty and the row is still accepted.
constexpr const char* kLineaVacia =
    "202403||||||0.00|0.00|0.00|||||0.00|PEN||||||||||0.00|0.00|0.00|0.00|0.00||||||||||||||||";

// The sheet as the job hands it to the conversion, stamped with kRuc and period 202403.
Hoja hoja_sellada(const std::vector<std::string>& columnas, const std::vector<Celdas>& filas,
                  std::string_view razon_social = kRazonSocial) {
    // Fixes the RUC and the period for the tests that build their sheet here. The business name
    // stays a parameter because one case puts a bar and a line break in it, to show that it has no
    // effect on the record.
    return test::hoja_sellada(
        columnas, filas, {.ruc = kRuc, .periodo = "202403", .razon_social = razon_social});
}

// ---- One row, one record line ----

struct CasoFila {
    // Becomes the last part of the generated test name, so it must be alphanumeric and unique
    // within the suite.
    const char* nombre;
    // Holds just the cells under test; columns left out behave as blank cells and give their
    // default field.
    Celdas celdas;
    // Written without the final "\r\n", which the test appends before comparing.
    const char* linea;
    // Points to a header list that must outlive the test run; the two lists used here live at
    // namespace scope.
    const std::vector<std::string>* columnas = &kPlantilla;
    const char* razon_social = kRazonSocial;
};

// GoogleTest finds this overload by argument lookup and prints the case name in failure messages,
// instead of the raw bytes of the struct.
void PrintTo(const CasoFila& c, std::ostream* os) { *os << c.nombre; }

class LineaNoDomiciliada : public testing::TestWithParam<CasoFila> {};

// Runs a one-row sheet through the generator and expects exactly one line and no notice. Odd input
// in these cases falls back to a default in silence; input that stops the conversion is covered by
// the rejection suite further down.
TEST_P(LineaNoDomiciliada, UnaLineaPorFila) {
    const CasoFila& c = GetParam();
    Hoja hoja = hoja_sellada(*c.columnas, {c.celdas}, c.razon_social);
    AvisosGrabados avisos;

    const std::optional<LineasTxt> lineas = en_memoria(generar_no_domiciliado, hoja, avisos);

    // Has to be an ASSERT: the checks that follow dereference the optional, which is empty when a
    // row is refused.
    ASSERT_TRUE(lineas.has_value());
    ASSERT_EQ(lineas->cantidad(), 1u);
    EXPECT_EQ(lineas->contenido(), std::string(c.linea) + "\r\n");
    // This checks the case table and not the generator: 44 bars delimit 45 fields, so a mistyped
    // expectation is reported as such rather than as a conversion error.
    EXPECT_EQ(separadores(c.linea), 44u) << "la línea esperada del caso no tiene 45 campos";
    EXPECT_TRUE(avisos.llamadas.empty());
}

// Amounts are readable with blanks around them (" 12.5 " gives 12.50) but not with a thousands
// comma ("1,000.50" gives 0.00). Codes drop decimals (DSI 12.7 gives 12), some are padded to two
// digits (TIPO DE RENTA 5 gives 05), and a text such as "RH" leaves TIPO CP empty. Text dates are
// read day first, so "05/01/2024" is 5 January, and a time of day is dropped. Trimming and
// dropping ".0" are separate steps: field 22 is trimmed yet keeps "4512.0".
INSTANTIATE_TEST_SUITE_P(
    Casos, LineaNoDomiciliada,
    testing::Values(
        // Field 1 is the entered period, not the sheet's «2024/03».
        CasoFila{.nombre = "FilaTipica", .celdas = fila_tipica(), .linea = kLineaTipica},
        CasoFila{.nombre = "FilaVacia", .celdas = {}, .linea = kLineaVacia},
        CasoFila{.nombre = "PeriodoDeLaHojaNumerico",
                 .celdas = {{"PERIODO", entero(202401)}},
                 .linea = kLineaVacia},
        // Every column but the emission date may be absent: each field takes its default.
        CasoFila{.nombre = "SoloFechaDeEmision",
                 .celdas = {{"FECHA DE EMISION", fecha(2024, 3, 5)}},
                 .linea = "202403||05/03/2024||||0.00|0.00|0.00|||||0.00|PEN||||||||||0.00|0.00|"
                          "0.00|0.00|0.00||||||||||||||||",
                 .columnas = &kSoloFecha},
        CasoFila{.nombre = "FechaTextoDiaPrimero",
                 .celdas = {{"FECHA DE EMISION", texto("05/01/2024")}},
                 .linea = "202403||05/01/2024||||0.00|0.00|0.00|||||0.00|PEN||||||||||0.00|0.00|"
                          "0.00|0.00|0.00||||||||||||||||"},
        CasoFila{.nombre = "FechaQueNoEsFechaDaCampoVacio",
                 .celdas = {{"FECHA DE EMISION", texto("pendiente")}},
                 .linea = kLineaVacia},
        CasoFila{.nombre = "FechaInexistenteDaCampoVacio",
                 .celdas = {{"FECHA DE EMISION", texto("31/02/2024")}},
                 .linea = kLineaVacia},
        CasoFila{.nombre = "FechaConHoraSoloFecha",
                 .celdas = {{"FECHA DE EMISION", fecha(2024, 3, 5, 10, 30)}},
                 .linea = "202403||05/03/2024||||0.00|0.00|0.00|||||0.00|PEN||||||||||0.00|0.00|"
                          "0.00|0.00|0.00||||||||||||||||"},
        // A whole number held as a real: normalised fields drop the ".0", the plain-text
        // fields that are not normalised keep it.
        CasoFila{.nombre = "RealesEnCamposDeTexto",
                 .celdas = {{"SERIE CP", real(4512.0)},
                            {"NUMERO CP", real(4512.0)},
                            {"SERIE CP CF", real(4512.0)},
                            {"NUMERO CP CF", real(4512.0)},
                            {"PAIS DE RESIDENCIA", real(4512.0)},
                            {"APELLIDOS Y NOMBRES", real(4512.0)},
                            {"DOMICILIO", real(4512.0)},
                            {"DOCUMENTO DE IDENTIFICACION", real(4512.0)},
                            {"DOCUMENTO DE IDENTIFICACION FISCAL", real(4512.0)},
                            {"RAZON SOCIAL DEL BENEFICIARIO", real(4512.0)},
                            {"PAIS DEL BENEFICIARIO", real(4512.0)},
                            {"EXONERACION", real(4512.0)},
                            {"APLICACION DEL PENULTIMO PARRAFO", real(4512.0)}},
                 .linea = "202403||||4512|4512|0.00|0.00|0.00||4512.0||4512.0|0.00|PEN||4512|"
                          "4512|4512.0|4512.0|4512.0|4512.0|4512.0||0.00|0.00|0.00|0.00|0.00||"
                          "4512.0|||4512.0|||||||||||"},
        CasoFila{.nombre = "EnterosEnCamposDeTexto",
                 .celdas = {{"SERIE CP CF", entero(4512)},
                            {"PAIS DE RESIDENCIA", entero(4512)},
                            {"PAIS DEL BENEFICIARIO", entero(4512)}},
                 .linea = "202403||||||0.00|0.00|0.00||4512|||0.00|PEN||4512||||||4512||0.00|"
                          "0.00|0.00|0.00|0.00||||||||||||||||"},
        // An empty code gives an empty field, never "00".
        CasoFila{.nombre = "Codigos",
                 .celdas = {{"TIPO CP", texto("RH")},
                            {"TIPO CP CF", entero(1)},
                            {"DSI", real(12.7)},
                            {"VINCULO", texto("")},
                            {"CONVENIO", entero(1)},
                            {"TIPO DE RENTA", entero(5)},
                            {"MODALIDAD DEL SERVICIO", entero(1)}},
                 .linea = "202403||||||0.00|0.00|0.00|01||12||0.00|PEN||||||||||0.00|0.00|0.00|"
                          "0.00|0.00|01||05|1||||||||||||"},
        CasoFila{.nombre = "TasaDeRetencionFraccion",
                 .celdas = {{"TASA DE RETENCION", real(0.3)}},
                 .linea = "202403||||||0.00|0.00|0.00|||||0.00|PEN||||||||||0.00|0.00|0.00|0.30|"
                          "0.00||||||||||||||||"},
        CasoFila{.nombre = "MontosIlegiblesDanCero",
                 .celdas = {{"VALOR DE LAS ADQUISICIONES", texto("1,000.50")},
                            {"IMPORTE TOTAL", texto("abc")},
                            {"RENTA NETA", texto(" 12.5 ")}},
                 .linea = "202403||||||0.00|0.00|0.00|||||0.00|PEN||||||||||0.00|0.00|12.50|0.00|"
                          "0.00||||||||||||||||"},
        // Trimmed: 5, 6, 18 (normalised) and 22; untouched: 11, 19 and 23.
        CasoFila{.nombre = "BlancosSegunElCampo",
                 .celdas = {{"SERIE CP", texto(" F001 ")},
                            {"SERIE CP CF", texto("F001 ")},
                            {"APELLIDOS Y NOMBRES", texto(" JUAN PEREZ ")},
                            {"DOMICILIO", texto(" AV. LIMA 1 ")},
                            {"RAZON SOCIAL DEL BENEFICIARIO", texto(" BENEF\u00A0")},
                            {"PAIS DEL BENEFICIARIO", texto(" 9249 ")}},
                 .linea = "202403||||F001||0.00|0.00|0.00||F001 |||0.00|PEN|||JUAN PEREZ| AV. LIMA "
                          "1 |||BENEF| 9249 ||0.00|0.00|0.00|0.00|0.00||||||||||||||||"},
        // Trimming takes the line break off the end, so the row is not refused.
        CasoFila{.nombre = "BeneficiarioConSaltoFinalRecortado",
                 .celdas = {{"RAZON SOCIAL DEL BENEFICIARIO", texto("BENEF\r\n")}},
                 .linea = "202403||||||0.00|0.00|0.00|||||0.00|PEN|||||||BENEF|||0.00|0.00|0.00|"
                          "0.00|0.00||||||||||||||||"},
        // Neither the RUC nor the business name is a field: whatever they hold, the
        // record does not change.
        CasoFila{.nombre = "RazonEmisorConBarraYSaltoNoLlegaAlRegistro",
                 .celdas = fila_tipica(),
                 .linea = kLineaTipica,
                 .razon_social = "MI|EMPRESA\n"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- Currency and exchange rate (fields 15 and 16) ----

struct CasoCambio {
    const char* nombre;
    std::optional<ValorCelda> tipo_cambio;  // nothing: the sheet has no such column
    // Differs from kLineaVacia in fields 15 and 16 at most, since the row has no other cell
    // filled.
    const char* linea;
};

void PrintTo(const CasoCambio& c, std::ostream* os) { *os << c.nombre; }

class CambioNoDomiciliado : public testing::TestWithParam<CasoCambio> {};

// Field 15 and field 16 are decided together from one cell: the rate selects the currency, so the
// two are checked in the same line.
TEST_P(CambioNoDomiciliado, Campos15y16) {
    const CasoCambio& c = GetParam();
    Celdas celdas;
    // Without a value the cell is not added, and the column is also taken out of the header below.
    // That makes the case one of an absent column, distinct from the blank cell of CeldaVacia,
    // although both expect PEN.
    if (c.tipo_cambio) celdas.emplace_back("TIPO DE CAMBIO", *c.tipo_cambio);
    Hoja hoja = hoja_sellada(c.tipo_cambio ? kPlantilla : sin(kPlantilla, {"TIPO DE CAMBIO"}),
                             {celdas});
    AvisosGrabados avisos;

    const std::optional<LineasTxt> lineas = en_memoria(generar_no_domiciliado, hoja, avisos);

    ASSERT_TRUE(lineas.has_value());
    EXPECT_EQ(lineas->contenido(), std::string(c.linea) + "\r\n");
}

// A rate that is blank, 0, 0.0, "0" or "0.0" means soles: PEN and an empty field 16. A rate such
// as 3.8 means dollars: USD, with the rate written to three decimals as 3.800. The remaining cases
// pin how other spellings are treated, so a change to the zero test or to the number format shows
// up here.
INSTANTIATE_TEST_SUITE_P(
    Casos, CambioNoDomiciliado,
    testing::Values(
        CasoCambio{"SinColumna", std::nullopt, kLineaVacia},
        CasoCambio{"CeldaVacia", texto(""), kLineaVacia},
        CasoCambio{"EnteroCero", entero(0), kLineaVacia},
        CasoCambio{"RealCero", real(0.0), kLineaVacia},
        CasoCambio{"TextoCero", texto("0"), kLineaVacia},
        CasoCambio{"TextoCeroPuntoCero", texto("0.0"), kLineaVacia},
        CasoCambio{"Real38", real(3.8),
                   "202403||||||0.00|0.00|0.00|||||0.00|USD|3.800|||||||||0.00|0.00|0.00|0.00|"
                   "0.00||||||||||||||||"},
        CasoCambio{"Entero4", entero(4),
                   "202403||||||0.00|0.00|0.00|||||0.00|USD|4.000|||||||||0.00|0.00|0.00|0.00|"
                   "0.00||||||||||||||||"},
        CasoCambio{"TextoCeroDosDecimales", texto("0.00"),
                   "202403||||||0.00|0.00|0.00|||||0.00|USD|0.000|||||||||0.00|0.00|0.00|0.00|"
                   "0.00||||||||||||||||"},
        CasoCambio{"RealMenosCero", real(-0.0),
                   "202403||||||0.00|0.00|0.00|||||0.00|USD|-0.000|||||||||0.00|0.00|0.00|0.00|"
                   "0.00||||||||||||||||"},
        CasoCambio{"TextoIlegible", texto("abc"),
                   "202403||||||0.00|0.00|0.00|||||0.00|USD|0.00|||||||||0.00|0.00|0.00|0.00|"
                   "0.00||||||||||||||||"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- Several rows ----

TEST(GenerarNoDomiciliado, CadaLineaCon45CamposYOnceBarrasFinales) {
    // Mixes a full row, a blank row and a variant, so that values carried over from one row to the
    // next would be seen. The blank middle row must still produce a line, and the third differs
    // from the first in its number and in having no exchange rate.
    Hoja hoja = hoja_sellada(kPlantilla, {fila_tipica(), {},
                                          con(fila_tipica(), {{"TIPO DE CAMBIO", entero(0)},
                                                              {"NUMERO CP", entero(4513)}})});
    AvisosGrabados avisos;

    const std::optional<LineasTxt> lineas = en_memoria(generar_no_domiciliado, hoja, avisos);

    ASSERT_TRUE(lineas.has_value());
    // In the third line the rate of 0 gives PEN and an empty field 16, while field 17 still holds
    // 9249: an empty field keeps its bar, so later fields do not move.
    EXPECT_EQ(lineas->contenido(),
              "202403||05/03/2024|01|F001|4512|1000.50|0.00|1000.50|||||0.00|USD|3.800|9249|"
              "PROVEEDOR EXTERIOR INC.|1 MAIN ST, NEW YORK|||BENEFICIARIO LLC|9249|01|1000.50|"
              "0.00|1000.50|30.00|300.15|00||17|1|1|||||||||||\r\n"
              "202403||||||0.00|0.00|0.00|||||0.00|PEN||||||||||0.00|0.00|0.00|0.00|0.00||||||"
              "||||||||||\r\n"
              "202403||05/03/2024|01|F001|4513|1000.50|0.00|1000.50|||||0.00|PEN||9249|"
              "PROVEEDOR EXTERIOR INC.|1 MAIN ST, NEW YORK|||BENEFICIARIO LLC|9249|01|1000.50|"
              "0.00|1000.50|30.00|300.15|00||17|1|1|||||||||||\r\n");
    // Guards the indexing in the loop that follows, and shows that the three rows gave three lines
    // in sheet order.
    ASSERT_EQ(lineas->cantidad(), 3u);
    for (std::size_t i = 0; i < lineas->cantidad(); ++i) {
        const std::string_view linea = lineas->linea(i);
        EXPECT_EQ(separadores(linea), 44u) << linea;
        // The eleven closing bars are present even on the blank row, because the empty fields at
        // the end are written and not cut off.
        EXPECT_TRUE(linea.ends_with("|||||||||||")) << linea;
        // The sheet is stamped with both values, so this proves that they are left out of the line
        // and not merely absent from the input.
        EXPECT_EQ(linea.find(kRuc), std::string_view::npos) << linea;
        EXPECT_EQ(linea.find(kRazonSocial), std::string_view::npos) << linea;
    }
    EXPECT_TRUE(avisos.llamadas.empty());
}

// A sheet without rows is a success: the optional holds an empty list. An empty optional would
// mean that a row was refused, and callers have to tell the two apart.
TEST(GenerarNoDomiciliado, SoloEncabezadosDaListaVaciaSinAvisos) {
    Hoja hoja = hoja_sellada(kPlantilla, {});
    AvisosGrabados avisos;

    const std::optional<LineasTxt> lineas = en_memoria(generar_no_domiciliado, hoja, avisos);

    ASSERT_TRUE(lineas.has_value());
    EXPECT_EQ(lineas->cantidad(), 0u);
    EXPECT_EQ(lineas->contenido(), "");
    EXPECT_TRUE(avisos.llamadas.empty());
}

// Calls the row function directly on a sheet that has already been through the conversion. The
// order matters to what is tested: the function is given a prepared sheet, not one fresh from the
// loader.
TEST(NoDomiciliadoFilaATxt, LineaSinFinDeLineaDeUnaHojaPreparada) {
    Hoja hoja = hoja_sellada(kPlantilla, {{}, fila_tipica()});
    AvisosGrabados avisos;
    ASSERT_TRUE(en_memoria(generar_no_domiciliado, hoja, avisos).has_value());

    // Index 1 is the second data row, since rows count from 0 and the header is not one of them.
    // The result has no "\r\n"; the terminator belongs to the list of lines.
    EXPECT_EQ(no_domiciliado_fila_a_txt(hoja.fila(1)), kLineaTipica);
}

// ---- Preparation: the emission date is the only required column ----

struct CasoFaltante {
    const char* nombre;
    // An empty list stands for a sheet that has headers and no data.
    std::vector<Celdas> filas;
};

void PrintTo(const CasoFaltante& c, std::ostream* os) { *os << c.nombre; }

class FechaDeEmisionFaltante : public testing::TestWithParam<CasoFaltante> {};

// A missing required column leaves as an exception and shows no notice, unlike a bad row, which is
// reported through avisos. The caller of the generator therefore has to be ready to catch Fallo.
TEST_P(FechaDeEmisionFaltante, FallaSinMostrarNada) {
    Hoja hoja = hoja_sellada(sin(kPlantilla, {"FECHA DE EMISION"}), GetParam().filas);
    AvisosGrabados avisos;

    try {
        en_memoria(generar_no_domiciliado, hoja, avisos);
        // FAIL returns from the test function and by default does not throw, so the handler below
        // cannot swallow it. It is reached just when the conversion accepted the sheet.
        FAIL() << "se esperaba la falta de 'FECHA DE EMISION'";
    } catch (const Fallo& f) {
        EXPECT_EQ(f.tipo(), TipoFallo::columna_faltante);
        EXPECT_EQ(f.descripcion(), "'FECHA DE EMISION'");
    }
    EXPECT_TRUE(avisos.llamadas.empty());
}

// SinFilas shows that the column is required even when there is no row that would read it.
INSTANTIATE_TEST_SUITE_P(Casos, FechaDeEmisionFaltante,
                         testing::Values(CasoFaltante{"ConFilas", {fila_tipica(), {}}},
                                         CasoFaltante{"SinFilas", {}}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- Row stage: a value that would corrupt its record refuses the row ----

struct CasoRechazo {
    const char* nombre;
    Celdas segunda_fila;  // changes to the typical row in the sheet's row 3
    // The text after the common prefix "Error en procesamiento: ", which the test adds. It names
    // the sheet row and the column so the user can find the cell.
    const char* descripcion;
};

void PrintTo(const CasoRechazo& c, std::ostream* os) { *os << c.nombre; }

class FilaNoDomiciliadaRechazada : public testing::TestWithParam<CasoRechazo> {};

// The first row is valid and the second is not, yet the outcome is no lines at all: one refused
// row discards the whole conversion. The message says row 3 because the header is row 1 and the
// first data row is row 2.
TEST_P(FilaNoDomiciliadaRechazada, CajaErrorNoDomiciliadosYNingunaLinea) {
    const CasoRechazo& c = GetParam();
    Hoja hoja = hoja_sellada(kPlantilla, {fila_tipica(), con(fila_tipica(), c.segunda_fila)});
    AvisosGrabados avisos;

    const std::optional<LineasTxt> lineas = en_memoria(generar_no_domiciliado, hoja, avisos);

    EXPECT_FALSE(lineas.has_value());
    // Comparing the whole list also proves that there is exactly one notice, with this title and
    // no warning beside it.
    EXPECT_EQ(avisos.llamadas,
              std::vector<Aviso>{Aviso::error("Error No Domiciliados",
                                              std::string("Error en procesamiento: ") +
                                                  c.descripcion)});
}

// A bar would add a field and a line break would split the record, so either one refuses the row.
// The check looks at the value as it would be written: "12\r" in NUMERO CP CF is refused because
// that field is not trimmed, whereas "BENEF\r\n" in the beneficiary's name passes in the earlier
// suite because trimming removes the break first.
INSTANTIATE_TEST_SUITE_P(
    Casos, FilaNoDomiciliadaRechazada,
    testing::Values(
        CasoRechazo{"DomicilioConSaltoDeLinea",
                    {{"DOMICILIO", texto("AV. LIMA\n123")}},
                    "Fila 3, columna 'DOMICILIO': el texto contiene un salto de línea, que "
                    "partiría el registro en dos líneas."},
        CasoRechazo{"ApellidosConBarra",
                    {{"APELLIDOS Y NOMBRES", texto("PEREZ|JUAN")}},
                    "Fila 3, columna 'APELLIDOS Y NOMBRES': el texto contiene \"|\", que "
                    "separa los campos del registro."},
        CasoRechazo{"SerieCpCfConBarra",
                    {{"SERIE CP CF", texto("F|1")}},
                    "Fila 3, columna 'SERIE CP CF': el texto contiene \"|\", que separa los "
                    "campos del registro."},
        CasoRechazo{"NumeroCpCfConRetornoFinal",
                    {{"NUMERO CP CF", texto("12\r")}},
                    "Fila 3, columna 'NUMERO CP CF': el texto contiene un salto de línea, que "
                    "partiría el registro en dos líneas."},
        // Not trimmed: a final line feed still splits the record.
        CasoRechazo{"DocumentoConSaltoFinal",
                    {{"DOCUMENTO DE IDENTIFICACION", texto("X123\n")}},
                    "Fila 3, columna 'DOCUMENTO DE IDENTIFICACION': el texto contiene un salto "
                    "de línea, que partiría el registro en dos líneas."},
        CasoRechazo{"AplicacionConBarra",
                    {{"APLICACION DEL PENULTIMO PARRAFO", texto("|")}},
                    "Fila 3, columna 'APLICACION DEL PENULTIMO PARRAFO': el texto contiene "
                    "\"|\", que separa los campos del registro."}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- Through the job: a workbook on disk ----

constexpr const char* kTxt = "LE2099988877720240300080500001112.TXT";
// Same stem as the TXT, with the RUC and then the period 202403 right after "LE". The extension is
// upper case for the TXT and lower case for the zip, which matters on file systems that tell them
// apart.
constexpr const char* kZip = "LE2099988877720240300080500001112.zip";

// Runs the complete job on a real workbook, so that reading, conversion and writing are tested
// together. The tests look for the TXT and the zip in the workbook's own folder.
class NoDomiciliadoEnProcesar : public testing::Test {
protected:
    // Writes the rows, the header first, and runs the job on that file. Notices collect in
    // avisos_, so a test reads them after this call returns.
    ResultadoProceso convertir(const std::vector<std::vector<Cell>>& filas) {
        test::write_workbook(libro_, filas);
        return procesar({.archivo_excel = libro_.string(),
                         .opcion = "No domiciliados",
                         .ruc = kRuc,
                         .periodo = "202403",
                         .razon_social = kRazonSocial},
                        avisos_);
    }

    test::TempDir dir_;
    // Built from dir_, so it must stay declared after it: members are initialised in order of
    // declaration.
    fs::path libro_ = dir_.file("no_domiciliados.xlsx");
    AvisosGrabados avisos_;
};

// No data still counts as success: the TXT exists with 0 bytes and the zip is produced as well,
// rather than both being skipped.
TEST_F(NoDomiciliadoEnProcesar, SoloEncabezadosDaTxtVacioYSuZip) {
    const ResultadoProceso r = convertir({std::vector<Cell>(kPlantilla.begin(), kPlantilla.end())});

    ASSERT_TRUE(r.exito);
    EXPECT_EQ(r.ruta_completa, dir_.file(kTxt).string());
    EXPECT_EQ(r.ruta_zip, dir_.file(kZip).string());
    EXPECT_TRUE(avisos_.llamadas.empty());
    EXPECT_EQ(fs::file_size(dir_.file(kTxt)), 0u);
    // The zip holds exactly one entry, named as the TXT without any folder.
    EXPECT_EQ(entradas_zip(dir_.file(kZip)),
              (std::vector<std::pair<std::string, std::string>>{{kTxt, ""}}));
}

// A numeric column with an empty cell holds reals: the normalised country of residence
// drops the ".0", the beneficiary's country and the other plain fields keep it. The sheet's
// own period and RUC columns are replaced, and reach no field either way.
TEST_F(NoDomiciliadoEnProcesar, NumerosDeColumnaConCeldasVaciasYPeriodoDeLaHoja) {
    // The blank cells in the second row are what turn PAIS DE RESIDENCIA, PAIS DEL BENEFICIARIO
    // and SERIE CP CF into real columns. The value 45357 is a spreadsheet day serial: 45292 is 1
    // January 2024, and 65 days later is 6 March, the date expected in the second line.
    const ResultadoProceso r = convertir(
        {{"PERIODO", "RUC", "FECHA DE EMISION", "PAIS DE RESIDENCIA", "PAIS DEL BENEFICIARIO",
          "SERIE CP CF", "NUMERO CP"},
         {202401, "10000000001", "05/03/2024", 4512, 4512, 4512, 4512},
         {"2024/03", "10000000001", Cell::formatted(45357, "dd/mm/yyyy"), Cell(), Cell(), Cell(),
          4513}});

    ASSERT_TRUE(r.exito);
    EXPECT_TRUE(avisos_.llamadas.empty());
    EXPECT_EQ(leer_archivo(dir_.file(kTxt)),
              "202403||05/03/2024|||4512|0.00|0.00|0.00||4512.0|||0.00|PEN||4512||||||4512.0||"
              "0.00|0.00|0.00|0.00|0.00||||||||||||||||\r\n"
              "202403||06/03/2024|||4513|0.00|0.00|0.00|||||0.00|PEN||||||||||0.00|0.00|0.00|"
              "0.00|0.00||||||||||||||||\r\n");
}

// The same rejection as in memory, seen from the job: exito is false and the user gets the one
// error notice.
TEST_F(NoDomiciliadoEnProcesar, FilaRechazadaNoEscribeNada) {
    const ResultadoProceso r = convertir({{"FECHA DE EMISION", "DOMICILIO"},
                                          {"05/03/2024", "AV. LIMA 1"},
                                          {"06/03/2024", "AV.|LIMA"}});

    EXPECT_FALSE(r.exito);
    EXPECT_EQ(avisos_.llamadas,
              std::vector<Aviso>{Aviso::error(
                  "Error No Domiciliados",
                  "Error en procesamiento: Fila 3, columna 'DOMICILIO': el texto contiene "
                  "\"|\", que separa los campos del registro.")});
    // The workbook is still the folder's sole file, so the valid first row has not left a partial
    // TXT or a zip behind.
    EXPECT_EQ(archivos_en(dir_.path()), std::vector<std::string>{"no_domiciliados.xlsx"});
}

}  // namespace
}  // namespace kestravo
