// A blank template, filled in and converted under its own register kind.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "registers/archivos_escritos.h"
#include "registers/avisos_grabados.h"
#include "run/escribir_plantilla.h"
#include "run/procesar.h"
#include "sheet/leer_hoja.h"
#include "support/temp_dir.h"
#include "support/xlsx_builder.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;
using test::Aviso;
using test::AvisosGrabados;
using test::Cell;
using test::entradas_zip;
using test::leer_archivo;

// One filled row: the cell under each header; headers not named stay empty.
using FilaLlena = std::map<std::string, Cell>;

// One register kind's round trip: what is typed into its template and what procesar must produce
// from it. The pointers refer to string literals, which outlive the parameter objects.
struct CasoIdaYVuelta {
    const char* nombre;
    // Serves both calls, escribir_plantilla and procesar, so that the template and the conversion
    // cannot drift apart in kind.
    const char* opcion;
    // Each entry becomes one data row below the header, in this order.
    std::vector<FilaLlena> filas;
    // A bare name: it is joined to the temporary folder for the expected path and used as it
    // stands for the ZIP entry.
    const char* nombre_txt;
    const char* contenido;  // the TXT file, byte for byte
    // The complete list of notices in order; an empty list means the run must raise none, as for
    // No domiciliados and Ventas RVIE.
    std::vector<Aviso> avisos;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of CasoIdaYVuelta. Without it a failure would print the case as raw bytes.
void PrintTo(const CasoIdaYVuelta& c, std::ostream* os) { *os << c.nombre; }

class IdaYVuelta : public testing::TestWithParam<CasoIdaYVuelta> {};

// Takes the headers from the template that escribir_plantilla really writes rather than from a
// list in the test, so renaming a column that a case fills in stops the test at the header check.
TEST_P(IdaYVuelta, PlantillaLlenadaSeConvierteBajoSuRegistro) {
    const CasoIdaYVuelta& c = GetParam();
    test::TempDir dir;
    const fs::path plantilla = dir.file("plantilla.xlsx");
    // The filled workbook has its own path beside the template; the TXT is expected in this folder
    // too, because it is written next to the workbook.
    const fs::path libro = dir.file("libro.xlsx");

    // 1. The blank template, and the headers a user sees in it.
    escribir_plantilla(c.opcion, plantilla.string());
    // Only the header names are needed, so the list of columns is left empty.
    const std::vector<std::string> encabezados = leer_hoja(plantilla.string(), {}).columnas();

    // 2. Filled in, as another program saves it: a new workbook with those headers.
    std::vector<std::vector<Cell>> filas = {
        std::vector<Cell>(encabezados.begin(), encabezados.end())};
    for (const FilaLlena& llena : c.filas) {
        // The check runs before the row is built because the loop below walks the headers, not the
        // map: a misspelled key would otherwise drop its cell without a sign.
        for (const auto& [columna, celda] : llena) {
            ASSERT_NE(std::find(encabezados.begin(), encabezados.end(), columna),
                      encabezados.end())
                << "la plantilla no tiene la columna '" << columna << "'";
        }
        // The reference stays valid while the cells are added, since filas grows again only in the
        // next pass.
        std::vector<Cell>& fila = filas.emplace_back();
        for (const std::string& columna : encabezados) {
            const auto it = llena.find(columna);
            // An absent header still takes a default Cell, which keeps each later value under its
            // own column. Skipping it would shift the rest of the row to the left.
            fila.push_back(it == llena.end() ? Cell() : it->second);
        }
    }
    test::write_workbook(libro, filas);

    // 3. Converted under its own kind.
    AvisosGrabados avisos;
    // The blanks around the RUC are deliberate: the expected file names and fields carry
    // 20123456789 without them.
    const ResultadoProceso r = procesar({.archivo_excel = libro.string(),
                                         .opcion = c.opcion,
                                         .ruc = " 20123456789 ",
                                         .periodo = "202403",
                                         .razon_social = "MI EMPRESA S.A.C."},
                                        avisos);

    // Compared before the success check and with EXPECT, so that a failed conversion also shows
    // the notices that explain it.
    EXPECT_EQ(avisos.llamadas, c.avisos);
    // Stops here on failure, since the checks below open the files at the returned paths.
    ASSERT_TRUE(r.exito);
    EXPECT_EQ(r.ruta_completa, dir.file(c.nombre_txt).string());
    // Compared as raw bytes, so the CR LF endings and the trailing separators count.
    EXPECT_EQ(leer_archivo(r.ruta_completa), c.contenido);
    // Comparing the whole list of entries also rejects an extra one, and the entry name has no
    // folder part.
    EXPECT_EQ(entradas_zip(r.ruta_zip),
              (std::vector<std::pair<std::string, std::string>>{{c.nombre_txt, c.contenido}}));
}

// Dates typed as dates (a number shown as a date) or as day-first texts; amounts and
// codes typed as numbers, as in a spreadsheet.
const Cell k05Mar2024 = Cell::formatted(45356, "dd/mm/yyyy");
// Spreadsheet dates count days: 45356 is 5 March 2024, and ten days more give 45366, the 15th.
const Cell k15Mar2024 = Cell::formatted(45366, "dd/mm/yyyy");

// The rows also show where the currency comes from. Those of Compras name none and get PEN without
// a rate, or USD with 3.75, written 3.750. No domiciliados treats a rate of 0 as no rate, giving
// PEN and an empty field. The Ventas rows state MONEDA themselves. Numeric codes gain their
// leading zero, as 1 becomes 01, and a date cell and a day-first text give the same dd/mm/yyyy
// field. The names of the cases become test names, so they must be unique and free of blanks and
// punctuation.
INSTANTIATE_TEST_SUITE_P(
    Registros, IdaYVuelta,
    testing::Values(
        // "NUMERO DETRACCION" is read by no field; "FECHA EMISION DETRACCION" is required
        // and shown in none.
        CasoIdaYVuelta{
            "Compras",
            "Compras RCE",
            {{{"FECHA EMISION", k05Mar2024},
              {"TIPO CP", 1},
              {"SERIE CP", "F001"},
              {"NUMERO CP", 123},
              {"TIPO DOC.", 6},
              {"NUMERO DOC.", "20987654321"},
              {"RAZON SOCIAL", "PROVEEDOR S.R.L."},
              {"BASE IMPONIBLE", 100},
              {"IGV", 18},
              {"IMPORTE TOTAL", 118},
              {"NUMERO DETRACCION", "00012345"}},
             {{"FECHA EMISION", "06/03/2024"},
              {"FECHA VTO", "06/04/2024"},
              {"TIPO CP", 1},
              {"SERIE CP", "F002"},
              {"NUMERO CP", 124},
              {"TIPO DOC.", 6},
              {"NUMERO DOC.", std::int64_t{20123456789}},
              {"RAZON SOCIAL", "OTRO PROVEEDOR SAC"},
              {"BASE IMPONIBLE", 200},
              {"IGV", 36},
              {"IMPORTE TOTAL", 236},
              {"FECHA EMISION DETRACCION", "07/03/2024"},
              {"TIPO CAMBIO", 3.75},
              {"FECHA REF. CP", "20/02/2024"},
              {"TIPO REF. CP", 1},
              {"SERIE REF.", "F001"},
              {"NUMERO REF.", 45}}},
            "LE2012345678920240300080400021112.TXT",
            "20123456789|MI EMPRESA S.A.C.|202403||05/03/2024||01|F001||123||6|20987654321|"
            "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|PEN|"
            "||||||1||||\r\n"
            "20123456789|MI EMPRESA S.A.C.|202403||06/03/2024|06/04/2024|01|F002||124||6|"
            "20123456789|OTRO PROVEEDOR SAC|200.00|36.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
            "0.00|236.00|USD|3.750|20/02/2024|01|F001||45|1||||\r\n",
            {Aviso::diagnostico("Procesamiento exitoso.")}},
        // The sheet's own periods never reach the record.
        CasoIdaYVuelta{
            "NoDomiciliados",
            "No domiciliados",
            {{{"PERIODO", 202401},
              {"FECHA DE EMISION", "05/03/2024"},
              {"TIPO CP", 1},
              {"SERIE CP", "F001"},
              {"NUMERO CP", 4512},
              {"VALOR DE LAS ADQUISICIONES", 1000.5},
              {"OTROS CONCEPTOS", 0},
              {"IMPORTE TOTAL", 1000.5},
              {"TIPO DE CAMBIO", 3.8},
              {"PAIS DE RESIDENCIA", 9249},
              {"APELLIDOS Y NOMBRES", "PROVEEDOR EXTERIOR INC."},
              {"DOMICILIO", "1 MAIN ST, NEW YORK"},
              {"DOCUMENTO DE IDENTIFICACION FISCAL", "98-7654321"},
              {"RAZON SOCIAL DEL BENEFICIARIO", "BENEFICIARIO LLC"},
              {"PAIS DEL BENEFICIARIO", 9249},
              {"VINCULO", 1},
              {"RENTA BRUTA", 1000.5},
              {"DEDUCCIONES", 0},
              {"RENTA NETA", 1000.5},
              {"TASA DE RETENCION", 30},
              {"IMPUESTO RETENIDO", 300.15},
              {"CONVENIO", 0},
              {"TIPO DE RENTA", 17},
              {"MODALIDAD DEL SERVICIO", 1}},
             {{"PERIODO", "2024/03"},
              {"FECHA DE EMISION", Cell::formatted(45357, "dd/mm/yyyy")},
              {"TIPO CP", 1},
              {"SERIE CP", "F001"},
              {"NUMERO CP", 4513},
              {"VALOR DE LAS ADQUISICIONES", 200},
              {"OTROS CONCEPTOS", 0},
              {"IMPORTE TOTAL", 200},
              {"TIPO DE CAMBIO", 0},
              {"PAIS DE RESIDENCIA", 9249},
              {"APELLIDOS Y NOMBRES", "PROVEEDOR EXTERIOR INC."},
              {"DOMICILIO", "1 MAIN ST, NEW YORK"},
              {"DOCUMENTO DE IDENTIFICACION FISCAL", "98-7654321"},
              {"RAZON SOCIAL DEL BENEFICIARIO", "BENEFICIARIO LLC"},
              {"PAIS DEL BENEFICIARIO", 9249},
              {"VINCULO", 1},
              {"RENTA BRUTA", 200},
              {"DEDUCCIONES", 0},
              {"RENTA NETA", 200},
              {"TASA DE RETENCION", 30},
              {"IMPUESTO RETENIDO", 60},
              {"CONVENIO", 0},
              {"TIPO DE RENTA", 17},
              {"MODALIDAD DEL SERVICIO", 1}}},
            "LE2012345678920240300080500001112.TXT",
            "202403||05/03/2024|01|F001|4512|1000.50|0.00|1000.50|||||0.00|USD|3.800|9249|"
            "PROVEEDOR EXTERIOR INC.|1 MAIN ST, NEW YORK||98-7654321|BENEFICIARIO LLC|9249|01|"
            "1000.50|0.00|1000.50|30.00|300.15|00||17|1||||||||||||\r\n"
            "202403||06/03/2024|01|F001|4513|200.00|0.00|200.00|||||0.00|PEN||9249|"
            "PROVEEDOR EXTERIOR INC.|1 MAIN ST, NEW YORK||98-7654321|BENEFICIARIO LLC|9249|01|"
            "200.00|0.00|200.00|30.00|60.00|00||17|1||||||||||||\r\n",
            {}},
        // Codes typed as numbers make "TIPO CP" a numeric column: the note of another
        // month (7) is no credit note for the adjustment and keeps its amounts.
        CasoIdaYVuelta{
            "Ventas",
            "Ventas RVIE",
            {{{"FECHA EMISION", k15Mar2024},
              {"FECHA VTO", "15/04/2024"},
              {"TIPO CP", 1},
              {"SERIE CP", "F001"},
              {"NUMERO CP", 123},
              {"TIPO DOC.", 6},
              {"NUMERO DOC.", "20987654321"},
              {"RAZON SOCIAL", "CLIENTE S.A."},
              {"BASE IMP OP GRAV", 100},
              {"IGV", 18},
              {"IMPORTE TOTAL CP", 118},
              {"MONEDA", "PEN"}},
             {{"FECHA EMISION", "16/03/2024"},
              {"TIPO CP", 7},
              {"SERIE CP", "FC01"},
              {"NUMERO CP", 5},
              {"TIPO DOC.", 6},
              {"NUMERO DOC.", "20987654321"},
              {"RAZON SOCIAL", "CLIENTE S.A."},
              {"BASE IMP OP GRAV", -50},
              {"IGV", -9},
              {"IMPORTE TOTAL CP", -59},
              {"MONEDA", "USD"},
              {"TIPO CAMBIO", 3.75},
              {"FECHA REF CP", "28/02/2024"},
              {"TIPO REF CP", 1},
              {"SERIE REF CP", "F001"},
              {"NUMERO REF CP", 123}}},
            "LE2012345678920240300140400021112.TXT",
            "20123456789|MI EMPRESA S.A.C.|202403||15/03/2024|15/04/2024|01|F001|123||6|"
            "20987654321|CLIENTE S.A.|0.00|100.00|0.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|"
            "0.00|0.00|118.00|PEN||||||\r\n"
            "20123456789|MI EMPRESA S.A.C.|202403||16/03/2024||07|FC01|5||6|20987654321|"
            "CLIENTE S.A.|0.00|-50.00|0.00|-9.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
            "-59.00|USD|3.750|28/02/2024|01|F001|123|\r\n",
            {}}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

}  // namespace
}  // namespace kestravo
