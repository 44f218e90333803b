/*
 * Checks how a sales sheet becomes text records of 33 fields separated by "|" and ended by CRLF.
 * Sheets are built in memory from column names and cells and stamped with the issuer's data;
 * generar_ventas then adds the computed amounts to the sheet and renders its rows, while a
 * recorder keeps the notices shown. Three outcomes are told apart: lines, an empty result with one
 * error box for a refused row, and a thrown Fallo for a missing column or a sheet without rows.
 * The last tests run procesar on a workbook in a temporary folder and compare the file it writes.
 */
#include "registers/ventas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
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
using test::fecha;
using test::leer_archivo;
using test::real;
using test::separadores;
using test::sin;
using test::texto;

// Bound by reference, so it follows the shared list. The tests below rely on its 27 columns and
// their order: 27 plus 3 stamped plus 4 computed gives the 34 they expect. Tests that need another
// layout work on a copy, through sin or by inserting into a new vector.
const std::vector<std::string>& kPlantilla = test::kPlantillaVentas;

// The columns a sales sheet cannot do without: three dates, the document type and the
// four amounts of the credit-note adjustment.
const std::vector<std::string> kRequeridas = {
    "FECHA EMISION", "FECHA VTO",            "FECHA REF CP", "TIPO CP",
    "BASE IMP OP GRAV", "DSCTO BASE IMPONIBLE", "IGV",        "DSCTO IGV"};

// The expected lines spell this text out as field 2, so a change here has to be made in those
// literals too. It is the issuer's name; the sheet's own "RAZON SOCIAL" column is a different
// value and goes to field 13.
constexpr const char* kRazonSocial = "MI EMPRESA S.A.C.";
// Compared whole, in two places: as the description of the Fallo thrown by generar_ventas, and as
// the text of the warning that procesar shows for a workbook holding headers alone.
constexpr const char* kSinFilas =
    "La hoja de ventas no tiene filas de datos: solo hay encabezados, no hay comprobantes que "
    "convertir.";

// An invoice in soles: the amounts of an ordinary sale.
Celdas fila_tipica() {
    // Columns not named here stay empty in the sheet, which is why the remaining amounts of the
    // expected lines read "0.00". "TIPO CP" is the integer 1, written "01", so this row is no
    // credit note and its amounts pass through unchanged. The currency is "PEN", so field 28 stays
    // empty.
    return {{"FECHA EMISION", fecha(2024, 3, 15)},
            {"TIPO CP", entero(1)},
            {"SERIE CP", texto("F001")},
            {"NUMERO CP", entero(123)},
            {"TIPO DOC.", entero(6)},
            {"NUMERO DOC.", texto("20987654321")},
            {"RAZON SOCIAL", texto("CLIENTE S.A.")},
            {"BASE IMP OP GRAV", entero(100)},
            {"IGV", entero(18)},
            {"IMPORTE TOTAL CP", entero(118)},
            {"MONEDA", texto("PEN")}};
}

// A credit note ("TIPO CP" the text "07", as in a column that also holds texts) of
// 15/03/2024 referring to an invoice of 02/03/2024, with every amount column filled with
// a different value so that each field shows where it came from.
Celdas nota_de_credito() {
    // Both dates fall in March 2024, so the unchanged row keeps its four adjusted amounts; cases
    // that need zeros change "FECHA REF CP". The total of 136.90 is a given value and is not
    // worked out from the others: it stays in field 26 even when fields 15 to 18 become "0.00".
    return {{"FECHA EMISION", fecha(2024, 3, 15)},
            {"TIPO CP", texto("07")},
            {"SERIE CP", texto("FC01")},
            {"NUMERO CP", entero(45)},
            {"TIPO DOC.", entero(6)},
            {"NUMERO DOC.", texto("20987654321")},
            {"RAZON SOCIAL", texto("CLIENTE S.A.")},
            {"VALOR FACTURADO EXP.", real(1.5)},
            {"BASE IMP OP GRAV", entero(100)},
            {"DSCTO BASE IMPONIBLE", real(2.5)},
            {"IGV", entero(18)},
            {"DSCTO IGV", real(0.45)},
            {"IMPORTE TOTAL OP EX", entero(3)},
            {"IMPORTE TOTAL OP INAF", entero(4)},
            {"ISC", entero(5)},
            {"BASE IMP OP GRAV ARROZ", entero(6)},
            {"IMP ARROZ", entero(7)},
            {"ICBPER", real(0.5)},
            {"OTROS", entero(8)},
            {"IMPORTE TOTAL CP", real(136.9)},
            {"MONEDA", texto("PEN")},
            {"FECHA REF CP", fecha(2024, 3, 2)},
            {"TIPO REF CP", entero(1)},
            {"SERIE REF CP", texto("F001")},
            {"NUMERO REF CP", entero(123)}};
}

// The sheet as the job hands it to the conversion for RUC 20123456789 and period 202403.
Hoja hoja_sellada(const std::vector<std::string>& columnas, const std::vector<Celdas>& filas,
                  std::string_view razon_social = kRazonSocial) {
    // The RUC and period are fixed here because the expected lines begin with them; the issuer's
    // name is the one value a case may change. The test:: qualifier selects the shared helper,
    // since the unqualified name would find this wrapper.
    return test::hoja_sellada(
        columnas, filas, {.ruc = "20123456789", .periodo = "202403", .razon_social = razon_social});
}

// ---- One row, one record line ----

struct CasoFila {
    // Becomes the last part of the test's name through the lambda given to
    // INSTANTIATE_TEST_SUITE_P. GoogleTest accepts ASCII letters, digits and underscores there,
    // and names must not repeat within the instantiation.
    const char* nombre;
    // Pairs of column name and value for the sheet's single data row. A column of the sheet that
    // is not named here has an empty cell, which is not the same as an absent column: the two can
    // give different fields.
    Celdas celdas;
    // The whole expected record without its line ending; the test adds the CRLF. It needs exactly
    // 32 separators, counting those around the empty fields at the end.
    const char* linea;
    // Held as a pointer, so the list must outlive the registered cases. That is why the special
    // layouts are constants at namespace scope rather than temporaries written inside a case.
    const std::vector<std::string>* columnas = &kPlantilla;
    // Written to field 2 exactly as given. One case passes "MI EMPRESA" with two trailing blanks
    // and expects both in the record, unlike the customer's name in field 13, which is trimmed.
    const char* razon_social = kRazonSocial;
};

// Separates an absent column from an empty cell. The typical row still names "TIPO DOC.", but a
// sheet with this layout has no such column, so the "6" expected in field 11 is the default and
// not the cell's value. With the column present and empty, the field is empty.
const std::vector<std::string> kSinTipoDoc = sin(kPlantilla, {"TIPO DOC."});
// The extra column goes first, which moves the whole template one place to the right. The record
// must still come out the same, so this layout also shows that fields are found by column name and
// not by position. The lambda is called on the spot so that the finished list can be const.
const std::vector<std::string> kConNotas = [] {
    std::vector<std::string> c = kPlantilla;
    c.insert(c.begin(), "NOTAS");
    return c;
}();

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoFila. Without it a failing case would print the struct as raw bytes instead of its name.
void PrintTo(const CasoFila& c, std::ostream* os) { *os << c.nombre; }

// Fields 1 to 3 of the expected lines are the RUC, the issuer's name and the period; fields 4, 10
// and 33 are empty in these cases; the remaining fields come from the sheet, from a default or
// from the computed columns. Counting positions this way helps when a long literal has to be
// changed: field 14 opens the block of thirteen amounts and field 27 is the currency.
class LineaDeVenta : public testing::TestWithParam<CasoFila> {};

// Compares the whole line rather than the one field a case is about, so a change that moves a
// value to a neighbouring field fails as well.
TEST_P(LineaDeVenta, UnaLineaPorFila) {
    const CasoFila& c = GetParam();
    // The sheet is built anew for each case because generar_ventas changes the one it receives,
    // adding its computed columns.
    Hoja hoja = hoja_sellada(*c.columnas, {c.celdas}, c.razon_social);
    AvisosGrabados avisos;

    const std::optional<LineasTxt> lineas = en_memoria(generar_ventas, hoja, avisos);

    // Fatal on purpose: the checks below dereference the optional, which must not be done when it
    // is empty.
    ASSERT_TRUE(lineas.has_value());
    ASSERT_EQ(lineas->cantidad(), 1u);
    // The CRLF is expected after the last line too, not just between lines.
    EXPECT_EQ(lineas->contenido(), std::string(c.linea) + "\r\n");
    // Checks the literal of the case and not the conversion, so a miscounted separator in the test
    // data is reported as such. 33 fields need 32 separators.
    EXPECT_EQ(separadores(c.linea), 32u) << "la línea esperada del caso no tiene 33 campos";
    // A successful conversion shows nothing, even where a value could not be read and became an
    // empty field or "0.00".
    EXPECT_TRUE(avisos.llamadas.empty());
}

// Most cases change one or two cells of the typical row, so the difference from the first line
// shows their effect. Normalising can alter text as well as numbers: the name "SERVICIOS 2.0"
// loses its ".0" and is written "SERVICIOS 2", and the series 1.0 becomes "1". Trimming covers the
// no-break space too. An amount is read with a decimal point: the text "-100" gives "-100.00",
// "18,00" gives "0.00", and the real -0.0 keeps its sign as "-0.00".
INSTANTIATE_TEST_SUITE_P(
    Casos, LineaDeVenta,
    testing::Values(
        CasoFila{.nombre = "FilaTipica",
                 .celdas = fila_tipica(),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||6|"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        CasoFila{.nombre = "CadaColumnaEnSuCampo",
                 .celdas = con(fila_tipica(), {{"FECHA VTO", fecha(2024, 4, 14)},
                                               {"VALOR FACTURADO EXP.", real(1.5)},
                                               {"DSCTO BASE IMPONIBLE", real(2.5)},
                                               {"DSCTO IGV", real(0.45)},
                                               {"IMPORTE TOTAL OP EX", entero(3)},
                                               {"IMPORTE TOTAL OP INAF", entero(4)},
                                               {"ISC", entero(5)},
                                               {"BASE IMP OP GRAV ARROZ", entero(6)},
                                               {"IMP ARROZ", entero(7)},
                                               {"ICBPER", real(0.5)},
                                               {"OTROS", entero(8)},
                                               {"IMPORTE TOTAL CP", real(136.9)},
                                               {"MONEDA", texto("USD")},
                                               {"TIPO CAMBIO", real(3.75)},
                                               {"FECHA REF CP", fecha(2024, 2, 10)},
                                               {"TIPO REF CP", entero(1)},
                                               {"SERIE REF CP", texto("F001")},
                                               {"NUMERO REF CP", entero(45)}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024|14/04/2024|01|F001|"
                          "123||6|20987654321|CLIENTE S.A.|1.50|100.00|2.50|18.00|0.45|3.00|"
                          "4.00|5.00|6.00|7.00|0.50|8.00|136.90|USD|3.750|10/02/2024|01|F001|"
                          "45|"},
        // Every cell empty, every template column present: "0.00" in 14 to 26, an empty
        // currency and therefore a written rate "0.00".
        CasoFila{.nombre = "FilaVacia",
                 .celdas = {},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403|||||||||||0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00||0.00|||||"},
        // Absent columns take their defaults: "6" for the document type, "PEN" and no rate.
        CasoFila{.nombre = "FilaVaciaSoloColumnasRequeridas",
                 .celdas = {},
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||||||||6|||0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN||||||",
                 .columnas = &kRequeridas},
        CasoFila{.nombre = "TipoDocAusenteDa6",
                 .celdas = fila_tipica(),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||6|"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||",
                 .columnas = &kSinTipoDoc},
        CasoFila{.nombre = "TipoDocVacioDaCampoVacio",
                 .celdas = con(fila_tipica(), {{"TIPO DOC.", texto("")}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123|||"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        CasoFila{.nombre = "TipoDocReal6",
                 .celdas = con(fila_tipica(), {{"TIPO DOC.", real(6.0)}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||6|"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        CasoFila{.nombre = "TipoDocGuionDaCampoVacio",
                 .celdas = con(fila_tipica(), {{"TIPO DOC.", texto("-")}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123|||"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        // The letter codes of the identity-document table are written as typed, in capitals.
        CasoFila{.nombre = "TipoDocLetraA",
                 .celdas = con(fila_tipica(), {{"TIPO DOC.", texto("A")}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||A|"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        CasoFila{.nombre = "TipoDocLetraMinusculaG",
                 .celdas = con(fila_tipica(), {{"TIPO DOC.", texto("g")}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||G|"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        CasoFila{.nombre = "TipoDocLetraConBlancos",
                 .celdas = con(fila_tipica(), {{"TIPO DOC.", texto(" B ")}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||B|"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        CasoFila{.nombre = "TipoDocLetraConBlancosNoAscii",
                 .celdas = con(fila_tipica(), {{"TIPO DOC.", texto("\u00A0c\t")}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||C|"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        // A letter outside the table, or two letters, is no code: an empty field.
        CasoFila{.nombre = "TipoDocLetraHNoEsCodigo",
                 .celdas = con(fila_tipica(), {{"TIPO DOC.", texto("H")}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123|||"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        CasoFila{.nombre = "TipoDocDosLetras",
                 .celdas = con(fila_tipica(), {{"TIPO DOC.", texto("AB")}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123|||"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        CasoFila{.nombre = "TipoDocEntero1",
                 .celdas = con(fila_tipica(), {{"TIPO DOC.", entero(1)}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||1|"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        CasoFila{.nombre = "TipoDocTexto1",
                 .celdas = con(fila_tipica(), {{"TIPO DOC.", texto("1")}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||1|"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        // A digit code typed as text is read as a number: its zero goes.
        CasoFila{.nombre = "TipoDocTexto06",
                 .celdas = con(fila_tipica(), {{"TIPO DOC.", texto("06")}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||6|"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        // Unlike purchases, a document type that is no number gives an empty field.
        CasoFila{.nombre = "TipoCpRHDaCampoVacio",
                 .celdas = con(fila_tipica(), {{"TIPO CP", texto("RH")}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024|||F001|123||6|"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        CasoFila{.nombre = "SerieYNumeroRealesNormalizados",
                 .celdas = con(fila_tipica(), {{"SERIE CP", real(1.0)},
                                               {"NUMERO CP", real(123.0)}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|1|123||6|"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        CasoFila{.nombre = "NumeroDocConCerosRecortado",
                 .celdas = con(fila_tipica(), {{"NUMERO DOC.", texto(" 0412345\u00A0")}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||6|"
                          "0412345|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        CasoFila{.nombre = "RazonSocialServicios20",
                 .celdas = con(fila_tipica(), {{"RAZON SOCIAL", texto("SERVICIOS 2.0")}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||6|"
                          "20987654321|SERVICIOS 2|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        // Trimming takes the line feed off the end, so the row is not refused.
        CasoFila{.nombre = "RazonSocialConSaltoFinalRecortado",
                 .celdas = con(fila_tipica(), {{"RAZON SOCIAL", texto("CLIENTE S.A.\n")}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||6|"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        CasoFila{.nombre = "RazonEmisorConBlancosFinales",
                 .celdas = fila_tipica(),
                 .linea = "20123456789|MI EMPRESA  |202403||15/03/2024||01|F001|123||6|"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||",
                 .razon_social = "MI EMPRESA  "},
        CasoFila{.nombre = "FechaVtoTextoDiaPrimero",
                 .celdas = con(fila_tipica(), {{"FECHA VTO", texto("05/01/2024")}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024|05/01/2024|01|F001|"
                          "123||6|20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        CasoFila{.nombre = "FechaVtoQueNoEsFechaDaCampoVacio",
                 .celdas = con(fila_tipica(), {{"FECHA VTO", texto("pendiente")}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||6|"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        CasoFila{.nombre = "FechaEmisionConHoraSoloFecha",
                 .celdas = con(fila_tipica(), {{"FECHA EMISION", fecha(2024, 3, 15, 23, 59)}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||6|"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        // Field 31 is neither normalised nor trimmed; field 32 is a whole number.
        CasoFila{.nombre = "ReferenciaSinNormalizar",
                 .celdas = con(fila_tipica(), {{"SERIE REF CP", real(1.0)},
                                               {"NUMERO REF CP", texto("000123")}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||6|"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||1.0|123|"},
        CasoFila{.nombre = "SerieRefConBlancos",
                 .celdas = con(fila_tipica(), {{"SERIE REF CP", texto(" F001 ")}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||6|"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN|||| F001 ||"},
        // The computed amounts carry the sheet's values of any kind; only the renderer
        // reads them.
        CasoFila{.nombre = "MontosTextoYNegativos",
                 .celdas = con(fila_tipica(), {{"BASE IMP OP GRAV", texto("-100")},
                                               {"IGV", texto("18,00")},
                                               {"DSCTO IGV", real(-0.0)}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||6|"
                          "20987654321|CLIENTE S.A.|0.00|-100.00|0.00|0.00|-0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|0.00|118.00|PEN||||||"},
        // A column that no field reads may hold anything, a field separator included.
        CasoFila{.nombre = "ColumnaNoLeidaConBarra",
                 .celdas = con(fila_tipica(), {{"NOTAS", texto("a|b\nc")}}),
                 .linea = "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||6|"
                          "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|"
                          "0.00|0.00|0.00|0.00|118.00|PEN||||||",
                 .columnas = &kConNotas}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- Credit notes: the four computed amounts (fields 15 to 18) ----

struct CasoNota {
    const char* nombre;
    Celdas cambios;  // changes to the credit note of 15/03/2024 referring to 02/03/2024
    // Fields 15 to 18 hold either 100.00, 2.50, 18.00 and 0.45 or four times "0.00", with no
    // mixture. The amounts around them stay the same in both outcomes.
    const char* linea;
};

void PrintTo(const CasoNota& c, std::ostream* os) { *os << c.nombre; }

// The rule under test: the four amounts become zero when the type cell is the text "07" and the
// two dates differ in year or month. A date that is empty or cannot be read takes part as January
// 1970 instead of being skipped. Two empty dates therefore count as the same month and keep the
// amounts, while an empty one against 02/03/2024 gives zeros.
class NotaDeCredito : public testing::TestWithParam<CasoNota> {};

// The changes of a case are laid over a newly built credit note, so cases cannot affect one
// another and an empty list of changes means the note as it stands.
TEST_P(NotaDeCredito, MontosCalculados) {
    const CasoNota& c = GetParam();
    Hoja hoja = hoja_sellada(kPlantilla, {con(nota_de_credito(), c.cambios)});
    AvisosGrabados avisos;

    const std::optional<LineasTxt> lineas = en_memoria(generar_ventas, hoja, avisos);

    ASSERT_TRUE(lineas.has_value());
    // Comparing the full content also fixes the number of lines, because a second record would
    // make the texts differ.
    EXPECT_EQ(lineas->contenido(), std::string(c.linea) + "\r\n");
    EXPECT_EQ(separadores(c.linea), 32u) << "la línea esperada del caso no tiene 33 campos";
    EXPECT_TRUE(avisos.llamadas.empty());
}

// Traced example: 15/03/2024 against 28/02/2024 differs in month, so fields 15 to 18 read "0.00",
// while field 14 stays "1.50". Against 15/03/2023 the month number is equal but the year is not,
// and the result is again zeros. "31/02/2024" is no calendar day: field 29 is left empty and the
// comparison treats it as a missing date. The last five cases use a February reference, so an
// amount of 100.00 there proves that the type cell was not taken for a credit note.
INSTANTIATE_TEST_SUITE_P(
    Casos, NotaDeCredito,
    testing::Values(
        CasoNota{"MismoMes",
                 {},
                 "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||07|FC01|45||6|20987654321|"
                 "CLIENTE S.A.|1.50|100.00|2.50|18.00|0.45|3.00|4.00|5.00|6.00|7.00|0.50|8.00|"
                 "136.90|PEN||02/03/2024|01|F001|123|"},
        // Days are not compared: the last day of the month is still the same month.
        CasoNota{"MismoMesUltimoDiaConHora",
                 {{"FECHA EMISION", fecha(2024, 3, 1)},
                  {"FECHA REF CP", fecha(2024, 3, 31, 23, 59)}},
                 "20123456789|MI EMPRESA S.A.C.|202403||01/03/2024||07|FC01|45||6|20987654321|"
                 "CLIENTE S.A.|1.50|100.00|2.50|18.00|0.45|3.00|4.00|5.00|6.00|7.00|0.50|8.00|"
                 "136.90|PEN||31/03/2024|01|F001|123|"},
        CasoNota{"MismoMesReferenciaTexto",
                 {{"FECHA REF CP", texto("05/03/2024")}},
                 "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||07|FC01|45||6|20987654321|"
                 "CLIENTE S.A.|1.50|100.00|2.50|18.00|0.45|3.00|4.00|5.00|6.00|7.00|0.50|8.00|"
                 "136.90|PEN||05/03/2024|01|F001|123|"},
        CasoNota{"MesAnterior",
                 {{"FECHA REF CP", fecha(2024, 2, 28)}},
                 "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||07|FC01|45||6|20987654321|"
                 "CLIENTE S.A.|1.50|0.00|0.00|0.00|0.00|3.00|4.00|5.00|6.00|7.00|0.50|8.00|"
                 "136.90|PEN||28/02/2024|01|F001|123|"},
        CasoNota{"MesSiguiente",
                 {{"FECHA REF CP", fecha(2024, 4, 1)}},
                 "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||07|FC01|45||6|20987654321|"
                 "CLIENTE S.A.|1.50|0.00|0.00|0.00|0.00|3.00|4.00|5.00|6.00|7.00|0.50|8.00|"
                 "136.90|PEN||01/04/2024|01|F001|123|"},
        CasoNota{"MismoMesOtroAnio",
                 {{"FECHA REF CP", fecha(2023, 3, 15)}},
                 "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||07|FC01|45||6|20987654321|"
                 "CLIENTE S.A.|1.50|0.00|0.00|0.00|0.00|3.00|4.00|5.00|6.00|7.00|0.50|8.00|"
                 "136.90|PEN||15/03/2023|01|F001|123|"},
        // A missing reference date reads as January 1970.
        CasoNota{"ReferenciaVacia",
                 {{"FECHA REF CP", texto("")}},
                 "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||07|FC01|45||6|20987654321|"
                 "CLIENTE S.A.|1.50|0.00|0.00|0.00|0.00|3.00|4.00|5.00|6.00|7.00|0.50|8.00|"
                 "136.90|PEN|||01|F001|123|"},
        CasoNota{"ReferenciaIlegible",
                 {{"FECHA REF CP", texto("31/02/2024")}},
                 "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||07|FC01|45||6|20987654321|"
                 "CLIENTE S.A.|1.50|0.00|0.00|0.00|0.00|3.00|4.00|5.00|6.00|7.00|0.50|8.00|"
                 "136.90|PEN|||01|F001|123|"},
        CasoNota{"AmbasFechasVacias",
                 {{"FECHA EMISION", texto("")}, {"FECHA REF CP", texto("")}},
                 "20123456789|MI EMPRESA S.A.C.|202403||||07|FC01|45||6|20987654321|"
                 "CLIENTE S.A.|1.50|100.00|2.50|18.00|0.45|3.00|4.00|5.00|6.00|7.00|0.50|8.00|"
                 "136.90|PEN|||01|F001|123|"},
        CasoNota{"EmisionVaciaReferencia2024",
                 {{"FECHA EMISION", texto("")}},
                 "20123456789|MI EMPRESA S.A.C.|202403||||07|FC01|45||6|20987654321|"
                 "CLIENTE S.A.|1.50|0.00|0.00|0.00|0.00|3.00|4.00|5.00|6.00|7.00|0.50|8.00|"
                 "136.90|PEN||02/03/2024|01|F001|123|"},
        CasoNota{"EmisionVaciaReferenciaEnero1970",
                 {{"FECHA EMISION", texto("")}, {"FECHA REF CP", fecha(1970, 1, 20)}},
                 "20123456789|MI EMPRESA S.A.C.|202403||||07|FC01|45||6|20987654321|"
                 "CLIENTE S.A.|1.50|100.00|2.50|18.00|0.45|3.00|4.00|5.00|6.00|7.00|0.50|8.00|"
                 "136.90|PEN||20/01/1970|01|F001|123|"},
        // Only the raw text "07" is a credit note; field 7 shows "07" all the same.
        CasoNota{"TipoCpEntero7",
                 {{"TIPO CP", entero(7)}, {"FECHA REF CP", fecha(2024, 2, 28)}},
                 "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||07|FC01|45||6|20987654321|"
                 "CLIENTE S.A.|1.50|100.00|2.50|18.00|0.45|3.00|4.00|5.00|6.00|7.00|0.50|8.00|"
                 "136.90|PEN||28/02/2024|01|F001|123|"},
        CasoNota{"TipoCpReal7",
                 {{"TIPO CP", real(7.0)}, {"FECHA REF CP", fecha(2024, 2, 28)}},
                 "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||07|FC01|45||6|20987654321|"
                 "CLIENTE S.A.|1.50|100.00|2.50|18.00|0.45|3.00|4.00|5.00|6.00|7.00|0.50|8.00|"
                 "136.90|PEN||28/02/2024|01|F001|123|"},
        CasoNota{"TipoCpTexto7",
                 {{"TIPO CP", texto("7")}, {"FECHA REF CP", fecha(2024, 2, 28)}},
                 "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||07|FC01|45||6|20987654321|"
                 "CLIENTE S.A.|1.50|100.00|2.50|18.00|0.45|3.00|4.00|5.00|6.00|7.00|0.50|8.00|"
                 "136.90|PEN||28/02/2024|01|F001|123|"},
        CasoNota{"TipoCpTextoConBlancoDelante",
                 {{"TIPO CP", texto(" 07")}, {"FECHA REF CP", fecha(2024, 2, 28)}},
                 "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||07|FC01|45||6|20987654321|"
                 "CLIENTE S.A.|1.50|100.00|2.50|18.00|0.45|3.00|4.00|5.00|6.00|7.00|0.50|8.00|"
                 "136.90|PEN||28/02/2024|01|F001|123|"},
        CasoNota{"TipoCpTextoConBlancoDetras",
                 {{"TIPO CP", texto("07 ")}, {"FECHA REF CP", fecha(2024, 2, 28)}},
                 "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||07|FC01|45||6|20987654321|"
                 "CLIENTE S.A.|1.50|100.00|2.50|18.00|0.45|3.00|4.00|5.00|6.00|7.00|0.50|8.00|"
                 "136.90|PEN||28/02/2024|01|F001|123|"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// Calls the calculation alone. The four results come in the order of fields 15 to 18: base,
// discount on the base, IGV, discount on the IGV.
TEST(VentasCalcularValores, PasaLosMontosSinCambiarSuTipo) {
    Hoja hoja = hoja_sellada(kPlantilla, {con(fila_tipica(), {{"BASE IMP OP GRAV", entero(100)},
                                                              {"DSCTO BASE IMPONIBLE", texto("")},
                                                              {"IGV", texto("18,00")},
                                                              {"DSCTO IGV", real(0.45)}})});

    // The sheet has not been through generar_ventas, so the function must manage with the source
    // columns and must not count on the computed ones being there.
    const auto valores = ventas_calcular_valores(hoja.fila(0));

    EXPECT_EQ(valores[0], entero(100));
    // An empty cell stays empty text and is not turned into a zero, and "18,00" below stays text
    // as well. Reading them as amounts is left to the rendering step, which writes "0.00" for
    // both.
    EXPECT_EQ(valores[1], texto(""));
    EXPECT_EQ(valores[2], texto("18,00"));
    EXPECT_EQ(valores[3], real(0.45));
}

// Complements the previous test: here the results are not cells of the row but new zeros, whatever
// kind the source amounts had.
TEST(VentasCalcularValores, NotaDeOtroMesDaCuatroCerosReales) {
    // The note starts with both dates in March 2024, so without the next line its amounts would be
    // passed through.
    Hoja hoja = hoja_sellada(kPlantilla, {nota_de_credito()});
    // Replaces the date after the sheet is built with a plain whole number, looked up by column
    // name. The emission date is still 15/03/2024, so the months differ.
    hoja.fijar_celda(0, hoja.indice_requerido("FECHA REF CP"), entero(0));  // January 1970

    const auto valores = ventas_calcular_valores(hoja.fila(0));

    for (const ValorCelda& v : valores) {
        // The kind matters besides the value: an integer zero would be read as "0" and not as
        // "0.0". The assertion shows the cell's text if the kind is wrong.
        ASSERT_TRUE(v.es(ValorCelda::Tipo::real)) << texto_celda(v);
        EXPECT_EQ(texto_celda(v), "0.0");
    }
}

// ---- Currency and exchange rate (fields 27 and 28) ----

struct CasoMoneda {
    const char* nombre;
    // An optional keeps two situations apart that give different records: std::nullopt removes the
    // column from the sheet, while an empty text leaves the column with an empty cell.
    std::optional<ValorCelda> moneda;       // nothing: the sheet has no such column
    std::optional<ValorCelda> tipo_cambio;  // nothing: the sheet has no such column
    const char* linea;
};

void PrintTo(const CasoMoneda& c, std::ostream* os) { *os << c.nombre; }

// The rate in field 28 is left out when the currency is exactly "PEN" and written otherwise. The
// comparison uses the text as it is: "pen", "PEN " and " PEN" count as other currencies, go to
// field 27 untouched and bring a rate with them. An empty currency also brings a rate. A sheet
// without the currency column takes "PEN", and so writes no rate even if it has one.
class MonedaDeVenta : public testing::TestWithParam<CasoMoneda> {};

TEST_P(MonedaDeVenta, Campos27y28) {
    const CasoMoneda& c = GetParam();
    // Each of the two columns ends up either in celdas, with its value, or in this list of columns
    // to remove.
    std::vector<std::string> quitar;
    Celdas celdas;
    if (c.moneda) {
        celdas.emplace_back("MONEDA", *c.moneda);
    } else {
        quitar.push_back("MONEDA");
    }
    if (c.tipo_cambio) {
        celdas.emplace_back("TIPO CAMBIO", *c.tipo_cambio);
    } else {
        quitar.push_back("TIPO CAMBIO");
    }
    // Apart from those two the row is empty, so the amounts read "0.00" and the text fields are
    // empty. Field 11 is empty rather than "6" because the "TIPO DOC." column is still in the
    // sheet.
    Hoja hoja = hoja_sellada(sin(kPlantilla, quitar), {celdas});
    AvisosGrabados avisos;

    const std::optional<LineasTxt> lineas = en_memoria(generar_ventas, hoja, avisos);

    ASSERT_TRUE(lineas.has_value());
    EXPECT_EQ(lineas->contenido(), std::string(c.linea) + "\r\n");
}

// The number of decimals tells where a rate came from: 3.75 is written "3.750", an absent column
// gives "0.000", and a cell that is empty or unreadable, such as "3,75" with a comma, gives
// "0.00". Rewriting the expected values with a uniform number of decimals would lose that
// distinction.
INSTANTIATE_TEST_SUITE_P(
    Casos, MonedaDeVenta,
    testing::Values(
        CasoMoneda{"PenSinTipoCambio", texto("PEN"), texto(""),
                   "20123456789|MI EMPRESA S.A.C.|202403|||||||||||0.00|0.00|0.00|0.00|0.00|"
                   "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN||||||"},
        CasoMoneda{"PenConTipoCambioNoLoEscribe", texto("PEN"), real(3.75),
                   "20123456789|MI EMPRESA S.A.C.|202403|||||||||||0.00|0.00|0.00|0.00|0.00|"
                   "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN||||||"},
        CasoMoneda{"UsdConTipoCambio", texto("USD"), real(3.75),
                   "20123456789|MI EMPRESA S.A.C.|202403|||||||||||0.00|0.00|0.00|0.00|0.00|"
                   "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|USD|3.750|||||"},
        CasoMoneda{"UsdTipoCambioVacio", texto("USD"), texto(""),
                   "20123456789|MI EMPRESA S.A.C.|202403|||||||||||0.00|0.00|0.00|0.00|0.00|"
                   "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|USD|0.00|||||"},
        CasoMoneda{"UsdTipoCambioIlegible", texto("USD"), texto("3,75"),
                   "20123456789|MI EMPRESA S.A.C.|202403|||||||||||0.00|0.00|0.00|0.00|0.00|"
                   "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|USD|0.00|||||"},
        CasoMoneda{"UsdSinColumnaTipoCambio", texto("USD"), std::nullopt,
                   "20123456789|MI EMPRESA S.A.C.|202403|||||||||||0.00|0.00|0.00|0.00|0.00|"
                   "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|USD|0.000|||||"},
        CasoMoneda{"MonedaVaciaTipoCambioVacio", texto(""), texto(""),
                   "20123456789|MI EMPRESA S.A.C.|202403|||||||||||0.00|0.00|0.00|0.00|0.00|"
                   "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00||0.00|||||"},
        CasoMoneda{"MonedaVaciaConTipoCambio", texto(""), real(3.75),
                   "20123456789|MI EMPRESA S.A.C.|202403|||||||||||0.00|0.00|0.00|0.00|0.00|"
                   "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00||3.750|||||"},
        CasoMoneda{"SinColumnaMonedaConTipoCambio", std::nullopt, real(3.75),
                   "20123456789|MI EMPRESA S.A.C.|202403|||||||||||0.00|0.00|0.00|0.00|0.00|"
                   "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN||||||"},
        CasoMoneda{"SinColumnaMonedaNiTipoCambio", std::nullopt, std::nullopt,
                   "20123456789|MI EMPRESA S.A.C.|202403|||||||||||0.00|0.00|0.00|0.00|0.00|"
                   "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN||||||"},
        CasoMoneda{"PenMinusculas", texto("pen"), real(3.75),
                   "20123456789|MI EMPRESA S.A.C.|202403|||||||||||0.00|0.00|0.00|0.00|0.00|"
                   "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|pen|3.750|||||"},
        CasoMoneda{"PenConBlancoDetras", texto("PEN "), real(3.75),
                   "20123456789|MI EMPRESA S.A.C.|202403|||||||||||0.00|0.00|0.00|0.00|0.00|"
                   "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN |3.750|||||"},
        CasoMoneda{"PenConBlancoDelanteSinTipoCambio", texto(" PEN"), texto(""),
                   "20123456789|MI EMPRESA S.A.C.|202403|||||||||||0.00|0.00|0.00|0.00|0.00|"
                   "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00| PEN|0.00|||||"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- Several rows ----

TEST(GenerarVentas, UnaLineaPorFilaEnOrdenConFilaVaciaEnMedio) {
    // The empty row in the middle must not be skipped or end the conversion: it gives its own
    // record with the issuer's data, zero amounts, an empty currency and the rate "0.00". The note
    // of another month after it shows that the adjustment is decided row by row.
    Hoja hoja = hoja_sellada(kPlantilla, {fila_tipica(), {},
                                          con(nota_de_credito(),
                                              {{"FECHA REF CP", fecha(2024, 2, 28)}})});
    AvisosGrabados avisos;

    const std::optional<LineasTxt> lineas = en_memoria(generar_ventas, hoja, avisos);

    ASSERT_TRUE(lineas.has_value());
    EXPECT_EQ(lineas->contenido(),
              "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||6|20987654321|"
              "CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
              "118.00|PEN||||||\r\n"
              "20123456789|MI EMPRESA S.A.C.|202403|||||||||||0.00|0.00|0.00|0.00|0.00|0.00|"
              "0.00|0.00|0.00|0.00|0.00|0.00|0.00||0.00|||||\r\n"
              "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||07|FC01|45||6|20987654321|"
              "CLIENTE S.A.|1.50|0.00|0.00|0.00|0.00|3.00|4.00|5.00|6.00|7.00|0.50|8.00|"
              "136.90|PEN||28/02/2024|01|F001|123|\r\n");
    // An empty row is ordinary input here and causes no notice.
    EXPECT_TRUE(avisos.llamadas.empty());
}

// Without "IGV", a sheet whose every row is a credit note of another month never needs
// it; nor the other three amount columns.
TEST(GenerarVentas, SinMontosCuandoTodasSonNotasDeOtroMes) {
    // Removing the columns, rather than emptying their cells, is what makes this test tell:
    // looking one of them up would raise a missing-column failure.
    const std::vector<std::string> columnas =
        sin(kPlantilla, {"BASE IMP OP GRAV", "DSCTO BASE IMPONIBLE", "IGV", "DSCTO IGV"});
    // Two ways of being in another month: a February date, and an empty one that is read as
    // January 1970 and so differs from March 2024.
    Hoja hoja = hoja_sellada(
        columnas, {con(nota_de_credito(), {{"FECHA REF CP", fecha(2024, 2, 28)}}),
                   con(nota_de_credito(), {{"FECHA REF CP", texto("")}})});
    AvisosGrabados avisos;

    const std::optional<LineasTxt> lineas = en_memoria(generar_ventas, hoja, avisos);

    ASSERT_TRUE(lineas.has_value());
    // Fields 15 to 18 are still written although their source columns do not exist, because the
    // zeros come from the computed columns.
    EXPECT_EQ(lineas->contenido(),
              "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||07|FC01|45||6|20987654321|"
              "CLIENTE S.A.|1.50|0.00|0.00|0.00|0.00|3.00|4.00|5.00|6.00|7.00|0.50|8.00|"
              "136.90|PEN||28/02/2024|01|F001|123|\r\n"
              "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||07|FC01|45||6|20987654321|"
              "CLIENTE S.A.|1.50|0.00|0.00|0.00|0.00|3.00|4.00|5.00|6.00|7.00|0.50|8.00|"
              "136.90|PEN|||01|F001|123|\r\n");
}

TEST(GenerarVentas, ColumnasCalculadasSeAgreganAlFinalEnOrden) {
    Hoja hoja = hoja_sellada(kPlantilla, {fila_tipica()});
    AvisosGrabados avisos;

    // Here the lines do not matter, just that the conversion succeeds; the test looks at what it
    // did to the sheet.
    ASSERT_TRUE(en_memoria(generar_ventas, hoja, avisos).has_value());

    const std::vector<std::string> columnas = hoja.columnas();
    // 27 template columns, 3 stamped and 4 computed. It is fatal because the next check steps back
    // 7 places from the end, which would be invalid on a shorter list.
    ASSERT_EQ(columnas.size(), 34u);
    EXPECT_EQ(std::vector<std::string>(columnas.end() - 7, columnas.end()),
              (std::vector<std::string>{"PERIODO", "RUC", "RAZON SOCIAL EMISOR",
                                        "BASE IMP GRAV CALCULADA", "DSCTO BASE IMP CALCULADA",
                                        "IGV CALCULADO", "DSCTO IGV CALCULADO"}));
    // The computed cells keep the kind of their source: integers 100 and 18 stay integers, with no
    // rounding or formatting at this stage.
    EXPECT_EQ(valores_de(hoja, "BASE IMP GRAV CALCULADA"), std::vector<ValorCelda>{entero(100)});
    EXPECT_EQ(valores_de(hoja, "IGV CALCULADO"), std::vector<ValorCelda>{entero(18)});
}

// A sheet column named like a computed one keeps its place and gets the computed values;
// what the user typed in it never reaches the record.
TEST(GenerarVentas, ColumnaCalculadaDeLaHojaSeReemplaza) {
    // The resulting order is "IGV CALCULADO" at index 0, the 27 template columns at 1 to 27 and
    // "BASE IMP GRAV CALCULADA" at 28, 29 in all. The other two computed columns are left out so
    // that both paths, replacing and adding, run in the same conversion.
    std::vector<std::string> columnas = kPlantilla;
    columnas.insert(columnas.begin(), "IGV CALCULADO");
    columnas.push_back("BASE IMP GRAV CALCULADA");
    // 99 and "999" appear nowhere in the expected output, so a computed column that was not
    // overwritten would show at once. The second row covers overwriting with zeros.
    Hoja hoja = hoja_sellada(
        columnas, {con(fila_tipica(), {{"IGV CALCULADO", entero(99)},
                                       {"BASE IMP GRAV CALCULADA", texto("999")}}),
                   con(nota_de_credito(), {{"FECHA REF CP", fecha(2024, 2, 28)},
                                           {"IGV CALCULADO", entero(99)},
                                           {"BASE IMP GRAV CALCULADA", texto("999")}})});
    AvisosGrabados avisos;

    const std::optional<LineasTxt> lineas = en_memoria(generar_ventas, hoja, avisos);

    ASSERT_TRUE(lineas.has_value());
    // Fields 15 and 17 show 100.00 and 18.00 in the first record and "0.00" in the second: the
    // results of the calculation, not the typed values.
    EXPECT_EQ(lineas->contenido(),
              "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||6|20987654321|"
              "CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
              "118.00|PEN||||||\r\n"
              "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||07|FC01|45||6|20987654321|"
              "CLIENTE S.A.|1.50|0.00|0.00|0.00|0.00|3.00|4.00|5.00|6.00|7.00|0.50|8.00|"
              "136.90|PEN||28/02/2024|01|F001|123|\r\n");
    EXPECT_EQ(hoja.indice("IGV CALCULADO"), 0u);
    EXPECT_EQ(hoja.indice("BASE IMP GRAV CALCULADA"), 28u);
    EXPECT_EQ(hoja.num_columnas(), 34u);  // 29 of the sheet, 3 stamped, 2 computed added
    // One value for each row: the first row passes on its integer 18, while the note of another
    // month gets a real zero. A column may therefore mix kinds.
    EXPECT_EQ(valores_de(hoja, "IGV CALCULADO"),
              (std::vector<ValorCelda>{entero(18), real(0.0)}));
}

TEST(VentasFilaATxt, LineaSinFinDeLineaDeUnaHojaAjustada) {
    // The empty row comes first so that rendering row 1 cannot pass by reading the first row by
    // mistake.
    Hoja hoja = hoja_sellada(kPlantilla, {{}, fila_tipica()});
    AvisosGrabados avisos;
    // Run for its effect on the sheet. The renderer takes the amounts of fields 15 to 18 from the
    // computed columns, so those have to exist before ventas_fila_a_txt is called on a row.
    ASSERT_TRUE(en_memoria(generar_ventas, hoja, avisos).has_value());

    // The text ends with the last separator. The CRLF seen in the other tests is added outside
    // this function, so a caller that uses it directly has to end the line itself.
    EXPECT_EQ(ventas_fila_a_txt(hoja.fila(1)),
              "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|F001|123||6|20987654321|"
              "CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
              "118.00|PEN||||||");
}

// ---- Failures of the preparation and the adjustment, raised to the job ----

struct CasoFallo {
    const char* nombre;
    // Columns taken out of the template; an empty list keeps it whole. In cases with several, the
    // order of the list differs from the order of the checks, so the column reported cannot simply
    // be the first one listed.
    std::vector<std::string> quitar;
    // May be empty, which gives a sheet with columns but no data rows.
    std::vector<Celdas> filas;
    TipoFallo tipo;
    // Compared whole. For a missing column it is just the name between single quotes; for a sheet
    // without rows it is a full sentence meant for the user.
    const char* descripcion;
};

void PrintTo(const CasoFallo& c, std::ostream* os) { *os << c.nombre; }

// The cases fix the order of the checks, since just the first failure is reported: "FECHA
// EMISION", "FECHA VTO" and "FECHA REF CP", then the presence of rows, then "TIPO CP", and last
// the four amounts in field order. Moving a check changes the message a user gets for a sheet with
// more than one problem.
class FalloDeVentas : public testing::TestWithParam<CasoFallo> {};

TEST_P(FalloDeVentas, SeLanzaSinMostrarNada) {
    const CasoFallo& c = GetParam();
    Hoja hoja = hoja_sellada(sin(kPlantilla, c.quitar), c.filas);
    AvisosGrabados avisos;

    // A try block instead of EXPECT_THROW, because the kind and the description of the failure are
    // checked as well as its type.
    try {
        en_memoria(generar_ventas, hoja, avisos);
        // Reached when nothing was thrown; FAIL records the failure and leaves the test. An
        // exception of another type would pass the handler by and be reported by GoogleTest.
        FAIL() << "se esperaba el fallo " << c.descripcion;
    } catch (const Fallo& f) {
        EXPECT_EQ(f.tipo(), c.tipo);
        EXPECT_EQ(f.descripcion(), c.descripcion);
    }
    // The failure travels by exception alone. Showing it is the caller's task: procesar turns the
    // one about missing rows into a warning, as tested further down, so a notice here would make
    // two.
    EXPECT_TRUE(avisos.llamadas.empty());
}

// A row that does not need the amount columns. Placed first in a sheet without "IGV", it lets the
// calculation get past row one, so the failure must come from the row after it.
const Celdas kNotaOtroMes = con(nota_de_credito(), {{"FECHA REF CP", fecha(2024, 2, 28)}});

// Cases that remove two columns compare neighbours in the order: without "IGV" and "DSCTO IGV" the
// failure names 'IGV', and without "DSCTO BASE IMPONIBLE" and "IGV" it names 'DSCTO BASE
// IMPONIBLE'. The amounts are looked up when a row needs them, so a note of the same month fails
// for a missing "IGV" just as an ordinary sale does.
INSTANTIATE_TEST_SUITE_P(
    Orden, FalloDeVentas,
    testing::Values(
        CasoFallo{"NingunaFechaNiTipoCp",
                  {"TIPO CP", "FECHA REF CP", "FECHA VTO", "FECHA EMISION"},
                  {fila_tipica()}, TipoFallo::columna_faltante, "'FECHA EMISION'"},
        CasoFallo{"FechaVtoYFechaRef", {"FECHA REF CP", "FECHA VTO"}, {fila_tipica()},
                  TipoFallo::columna_faltante, "'FECHA VTO'"},
        CasoFallo{"FechaRefYTipoCp", {"TIPO CP", "FECHA REF CP"}, {fila_tipica()},
                  TipoFallo::columna_faltante, "'FECHA REF CP'"},
        CasoFallo{"TipoCpEIgv", {"IGV", "TIPO CP"}, {fila_tipica()},
                  TipoFallo::columna_faltante, "'TIPO CP'"},
        CasoFallo{"LosCuatroMontos",
                  {"DSCTO IGV", "IGV", "DSCTO BASE IMPONIBLE", "BASE IMP OP GRAV"},
                  {fila_tipica()}, TipoFallo::columna_faltante, "'BASE IMP OP GRAV'"},
        CasoFallo{"DsctoBaseEIgv", {"IGV", "DSCTO BASE IMPONIBLE"}, {fila_tipica()},
                  TipoFallo::columna_faltante, "'DSCTO BASE IMPONIBLE'"},
        CasoFallo{"IgvYDsctoIgv", {"DSCTO IGV", "IGV"}, {fila_tipica()},
                  TipoFallo::columna_faltante, "'IGV'"},
        CasoFallo{"SoloDsctoIgv", {"DSCTO IGV"}, {fila_tipica()}, TipoFallo::columna_faltante,
                  "'DSCTO IGV'"},
        CasoFallo{"IgvEnNotaDelMismoMes", {"IGV"}, {nota_de_credito()},
                  TipoFallo::columna_faltante, "'IGV'"},
        // The first row does not need it; the second does.
        CasoFallo{"IgvEnLaSegundaFila", {"IGV"}, {kNotaOtroMes, fila_tipica()},
                  TipoFallo::columna_faltante, "'IGV'"},
        CasoFallo{"SinFilas", {}, {}, TipoFallo::valor_invalido, kSinFilas},
        // Whatever its other columns, a sheet without rows fails as such...
        CasoFallo{"SinFilasNiTipoCpNiMontos",
                  {"TIPO CP", "BASE IMP OP GRAV", "DSCTO BASE IMPONIBLE", "IGV", "DSCTO IGV"},
                  {}, TipoFallo::valor_invalido, kSinFilas},
        // ...once the preparation, which comes first, has found its date columns.
        CasoFallo{"SinFilasNiFechaVto", {"FECHA VTO"}, {}, TipoFallo::columna_faltante,
                  "'FECHA VTO'"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- Row stage: a value that would corrupt its record refuses the row ----

struct CasoRechazo {
    const char* nombre;
    Celdas segunda_fila;  // changes to the typical row in the sheet's row 3
    // The part of the message after the fixed prefix, which the test adds. It gives the row as
    // numbered in the sheet, where the headers are row 1 and the first data row is row 2.
    const char* descripcion;
    // Stamped on all rows, so a bad value here is met in the first data row. Those cases leave
    // segunda_fila empty and expect "Fila 2" rather than "Fila 3".
    const char* razon_social = kRazonSocial;
};

void PrintTo(const CasoRechazo& c, std::ostream* os) { *os << c.nombre; }

// A separator or a line break inside a written value would shift the fields or split the record,
// so the row is refused instead of the text being altered. The check applies to the value as it
// would be written: a customer name ending in a line feed is accepted because trimming removes it,
// while a break inside the text, or at the end of an untrimmed field, is not.
class FilaDeVentaRechazada : public testing::TestWithParam<CasoRechazo> {};

TEST_P(FilaDeVentaRechazada, CajaErrorEnVentasYNingunaLinea) {
    const CasoRechazo& c = GetParam();
    // The first row is the typical one. Where just the second is at fault, the missing result
    // shows that the conversion yields all lines or none, never the good rows alone.
    Hoja hoja = hoja_sellada(kPlantilla, {fila_tipica(), con(fila_tipica(), c.segunda_fila)},
                             c.razon_social);
    AvisosGrabados avisos;

    // Unlike a missing column, a refused row does not throw: the function shows the box itself and
    // returns an empty optional.
    const std::optional<LineasTxt> lineas = en_memoria(generar_ventas, hoja, avisos);

    EXPECT_FALSE(lineas.has_value());
    const std::string caja = std::string("Error procesando fila: ") + c.descripcion;
    // Exactly one notice is expected. With a bad issuer's name both rows are unusable, yet just
    // row 2 is reported, so the work stops at the first refused row.
    EXPECT_EQ(avisos.llamadas, std::vector<Aviso>{Aviso::error("Error en Ventas", caja)});
}

// The three characters refused are "|", line feed and carriage return; the last two share one
// message. The column named is that of the sheet, and for the issuer's name it is the stamped
// column 'RAZON SOCIAL EMISOR'.
INSTANTIATE_TEST_SUITE_P(
    Casos, FilaDeVentaRechazada,
    testing::Values(
        CasoRechazo{"RazonSocialConBarra",
                    {{"RAZON SOCIAL", texto("CLIENTE|SAC")}},
                    "Fila 3, columna 'RAZON SOCIAL': el texto contiene \"|\", que separa los "
                    "campos del registro."},
        CasoRechazo{"SerieCpConSaltoDeLineaDentro",
                    {{"SERIE CP", texto("F0\n01")}},
                    "Fila 3, columna 'SERIE CP': el texto contiene un salto de línea, que "
                    "partiría el registro en dos líneas."},
        CasoRechazo{"NumeroDocConRetornoDeCarro",
                    {{"NUMERO DOC.", texto("2098\r7654321")}},
                    "Fila 3, columna 'NUMERO DOC.': el texto contiene un salto de línea, que "
                    "partiría el registro en dos líneas."},
        CasoRechazo{"MonedaConBarra",
                    {{"MONEDA", texto("US|D")}},
                    "Fila 3, columna 'MONEDA': el texto contiene \"|\", que separa los campos "
                    "del registro."},
        // Field 31 is not trimmed: a carriage return at its end still breaks the line.
        CasoRechazo{"SerieRefConRetornoFinal",
                    {{"SERIE REF CP", texto("F001\r")}},
                    "Fila 3, columna 'SERIE REF CP': el texto contiene un salto de línea, que "
                    "partiría el registro en dos líneas."},
        // The typed business name is on every row: the first data row is refused.
        CasoRechazo{"RazonEmisorConBarra",
                    {},
                    "Fila 2, columna 'RAZON SOCIAL EMISOR': el texto contiene \"|\", que "
                    "separa los campos del registro.",
                    "MI|EMPRESA"},
        CasoRechazo{"RazonEmisorConSaltoFinal",
                    {},
                    "Fila 2, columna 'RAZON SOCIAL EMISOR': el texto contiene un salto de "
                    "línea, que partiría el registro en dos líneas.",
                    "MI EMPRESA\n"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// ---- Through the job: a workbook on disk ----

std::vector<Cell> encabezados(const std::vector<std::string>& nombres) {
    // The range constructor turns each name into a Cell, giving a header row that can be placed in
    // front of the data rows of a workbook.
    return std::vector<Cell>(nombres.begin(), nombres.end());
}

// After "LE" come the RUC 20123456789 and the period 202403, the same values that convertir
// passes. Changing them there means changing this name too, or the tests will look for a file that
// was not written.
constexpr const char* kTxt = "LE2012345678920240300140400021112.TXT";

// GoogleTest creates a new fixture object for each test, so each one has its own folder and its
// own list of notices, and the listings of the folder show just what that test produced.
class VentasEnProcesar : public testing::Test {
protected:
    // Writes the workbook before calling procesar, which receives its path and not its cells.
    // Values therefore pass through loading, where the kind of a column can change, and that is
    // what these tests add to the ones in memory.
    ResultadoProceso convertir(const std::vector<std::vector<Cell>>& filas) {
        test::write_workbook(libro_, filas);
        return procesar({.archivo_excel = libro_.string(),
                         .opcion = "Ventas RVIE",
                         .ruc = "20123456789",
                         .periodo = "202403",
                         .razon_social = kRazonSocial},
                        avisos_);
    }

    // Must be declared before libro_: members are initialised in the order of declaration, and the
    // initialiser of libro_ calls this one.
    test::TempDir dir_;
    // Just a path at first; the file exists once convertir has written it. The output is expected
    // in the same folder, which is why the tests can list it to see that nothing was added.
    fs::path libro_ = dir_.file("ventas.xlsx");
    AvisosGrabados avisos_;
};

// The same sheet without rows that makes generar_ventas throw. Seen from procesar it is a warning
// under "Atención" and a result without success, and no exception reaches the caller.
TEST_F(VentasEnProcesar, SoloEncabezadosAdvierteYNoEscribeNada) {
    const ResultadoProceso r = convertir({encabezados(kPlantilla)});

    EXPECT_FALSE(r.exito);
    EXPECT_EQ(avisos_.llamadas, std::vector<Aviso>{Aviso::advertencia("Atención", kSinFilas)});
    // The workbook is the sole file left, so no empty or partial record file is created.
    EXPECT_EQ(archivos_en(dir_.path()), std::vector<std::string>{"ventas.xlsx"});
}

TEST_F(VentasEnProcesar, FilaRechazadaNoEscribeNada) {
    // The first data row is valid and the second holds a "|" in the customer's name. The dates are
    // typed as text here, and Cell() leaves a cell empty.
    const ResultadoProceso r = convertir(
        {{"FECHA EMISION", "FECHA VTO", "FECHA REF CP", "TIPO CP", "BASE IMP OP GRAV",
          "DSCTO BASE IMPONIBLE", "IGV", "DSCTO IGV", "RAZON SOCIAL"},
         {"15/03/2024", Cell(), Cell(), 1, 100, 0, 18, 0, "CLIENTE S.A."},
         {"16/03/2024", Cell(), Cell(), 1, 100, 0, 18, 0, "CLIENTE|SAC"}});

    EXPECT_FALSE(r.exito);
    // The box shown by generar_ventas is the only one: procesar reports the lack of success in its
    // result and adds no notice of its own.
    EXPECT_EQ(avisos_.llamadas,
              std::vector<Aviso>{Aviso::error(
                  "Error en Ventas",
                  "Error procesando fila: Fila 3, columna 'RAZON SOCIAL': el texto contiene "
                  "\"|\", que separa los campos del registro.")});
    // The valid first row leaves no trace on disk either, so a user never finds a file with part
    // of the records.
    EXPECT_EQ(archivos_en(dir_.path()), std::vector<std::string>{"ventas.xlsx"});
}

// A "TIPO CP" column whose cells all read as numbers is loaded as numbers: no row is a
// credit note, so a note of another month keeps its amounts, and field 7 still shows "07".
TEST_F(VentasEnProcesar, TipoCpQueSeLeeComoNumerosNoDaNotasDeCredito) {
    const std::vector<std::string> columnas = {"FECHA EMISION", "FECHA VTO", "FECHA REF CP",
                                               "TIPO CP",       "BASE IMP OP GRAV",
                                               "DSCTO BASE IMPONIBLE", "IGV", "DSCTO IGV"};
    // 45366 is the spreadsheet serial number of 15/03/2024: 45292 is 01/01/2024, and 74 days later
    // is 15 March in a leap year. It reaches field 5 just as the typed date of the second row
    // does. The type cells "07" and "01" are typed as text, but both read as numbers.
    const ResultadoProceso r = convertir(
        {encabezados(columnas),
         {Cell::formatted(45366, "dd/mm/yyyy"), Cell(), "28/02/2024", "07", 100, 0, 18, 0},
         {"15/03/2024", Cell(), "28/02/2024", "01", 50, 0, 9, 0}});

    // Fatal because the output file is read next, and it is there just when the conversion
    // succeeded.
    ASSERT_TRUE(r.exito);
    // The first record keeps 100.00 and 18.00 despite its February reference. The sheet has
    // neither a document-type nor a currency column, so fields 11 and 27 show the defaults "6" and
    // "PEN".
    EXPECT_EQ(leer_archivo(dir_.file(kTxt)),
              "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||07||||6|||0.00|100.00|0.00|"
              "18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN||28/02/2024||||\r\n"
              "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01||||6|||0.00|50.00|0.00|"
              "9.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN||28/02/2024||||\r\n");
}

// Only a column that also holds a text that is no number keeps the text "07".
TEST_F(VentasEnProcesar, TipoCpConTextoNoNumericoConservaNotasDeCredito) {
    const std::vector<std::string> columnas = {"FECHA EMISION", "FECHA VTO", "FECHA REF CP",
                                               "TIPO CP",       "BASE IMP OP GRAV",
                                               "DSCTO BASE IMPONIBLE", "IGV", "DSCTO IGV"};
    // The first row repeats the values of the previous test, and the text "RH" in the second row
    // is what decides how the column is loaded. One cell can thus change the amounts written for
    // another row.
    const ResultadoProceso r = convertir(
        {encabezados(columnas),
         {"15/03/2024", Cell(), "28/02/2024", "07", 100, 0, 18, 0},
         {"15/03/2024", Cell(), "28/02/2024", "RH", 50, 0, 9, 0}});

    ASSERT_TRUE(r.exito);
    // The first record now has zeros in fields 15 to 18. The second leaves field 7 empty because
    // "RH" is no number, and keeps 50.00 and 9.00 because it is not a credit note.
    EXPECT_EQ(leer_archivo(dir_.file(kTxt)),
              "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||07||||6|||0.00|0.00|0.00|"
              "0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN||28/02/2024||||\r\n"
              "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||||||6|||0.00|50.00|0.00|"
              "9.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN||28/02/2024||||\r\n");
}

// "NUMERO DOC." is read as text: leading zeros stay although the other cells are numbers.
// "MONEDA" keeps the trailing blank the cell was typed with, so its rate is written (the
// sheet has no "TIPO CAMBIO": «0.000»).
TEST_F(VentasEnProcesar, NumeroDocSeLeeComoTexto) {
    // The second document number is stored as a numeric cell and must come out as plain digits. It
    // does not fit in 32 bits, and the type of the bare literal depends on the platform, so
    // std::int64_t fixes which kind of Cell is built.
    const ResultadoProceso r = convertir(
        {{"FECHA EMISION", "FECHA VTO", "FECHA REF CP", "TIPO CP", "BASE IMP OP GRAV",
          "DSCTO BASE IMPONIBLE", "IGV", "DSCTO IGV", "NUMERO DOC.", "MONEDA"},
         {"15/03/2024", Cell(), Cell(), 1, 100, 0, 18, 0, "0412345", "PEN "},
         {"15/03/2024", Cell(), Cell(), 1, 100, 0, 18, 0, std::int64_t{20123456789}, "PEN"}});

    ASSERT_TRUE(r.exito);
    // The two currencies differ by one blank: "PEN " is followed by the rate "0.000", while "PEN"
    // leaves field 28 empty.
    EXPECT_EQ(leer_archivo(dir_.file(kTxt)),
              "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01||||6|0412345||0.00|100.00|"
              "0.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN |0.000|||||\r\n"
              "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01||||6|20123456789||0.00|"
              "100.00|0.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN||||||\r\n");
}

// A "TIPO DOC." column with letter codes keeps its kinds cell by cell: the letters are
// written in capitals beside the number 6 and the typed "06", whose zero goes.
TEST_F(VentasEnProcesar, TipoDocConLetrasJuntoANumeros) {
    // Five rows that differ in the document type alone, so the column mixes a number, digits typed
    // as text, letters and a dash. Its kind cannot be settled once for the whole column.
    const ResultadoProceso r = convertir(
        {{"FECHA EMISION", "FECHA VTO", "FECHA REF CP", "TIPO CP", "BASE IMP OP GRAV",
          "DSCTO BASE IMPONIBLE", "IGV", "DSCTO IGV", "TIPO DOC."},
         {"15/03/2024", Cell(), Cell(), 1, 100, 0, 18, 0, "a"},
         {"15/03/2024", Cell(), Cell(), 1, 100, 0, 18, 0, 6},
         {"15/03/2024", Cell(), Cell(), 1, 100, 0, 18, 0, " D "},
         {"15/03/2024", Cell(), Cell(), 1, 100, 0, 18, 0, "06"},
         {"15/03/2024", Cell(), Cell(), 1, 100, 0, 18, 0, "-"}});

    ASSERT_TRUE(r.exito);
    // Field 11 down the five records: "a" gives "A", 6 gives "6", " D " is trimmed to "D", "06"
    // gives "6", and "-" gives an empty field. The dash does not fall back to "6", since that
    // default belongs to sheets without the column.
    EXPECT_EQ(leer_archivo(dir_.file(kTxt)),
              "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01||||A|||0.00|100.00|0.00|"
              "18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN||||||\r\n"
              "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01||||6|||0.00|100.00|0.00|"
              "18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN||||||\r\n"
              "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01||||D|||0.00|100.00|0.00|"
              "18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN||||||\r\n"
              "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01||||6|||0.00|100.00|0.00|"
              "18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN||||||\r\n"
              "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024||01|||||||0.00|100.00|0.00|"
              "18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|PEN||||||\r\n");
}

}  // namespace
}  // namespace kestravo
