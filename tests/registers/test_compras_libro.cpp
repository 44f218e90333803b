// Purchases workbooks converted by the whole job: the kinds the loader settles on decide
// what several fields hold, so these cases start from a real workbook.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "registers/avisos_grabados.h"
#include "registers/libro_de_compras.h"
#include "run/procesar.h"
#include "support/temp_dir.h"

namespace kestravo {
namespace {

using test::Aviso;
using test::AvisosGrabados;
using test::Cell;
using test::con;
using test::fecha_excel;

// Writes purchases rows to an xlsx, runs procesar on it and compares the whole text file it
// produces with the expected one. Each case takes the typical row and alters a few columns through
// con, so a case shows only the cells that matter to it. The rows go through a real workbook
// because a column is read as a whole: a cell in one row can change how the same column is printed
// in another. The suite at the end supplies the cases, and one test body runs them all.
test::CeldasLibro fila_tipica() { return test::fila_tipica_libro(); }

// Cases fill this by position, so the order of the members must match the order of the braces in
// the list below.
struct CasoLibro {
    // Becomes the last part of the test name, as in Casos/LibroDeCompras.TxtEscrito/FilaTipica.
    // GoogleTest needs it unique within the suite and made of letters and digits only.
    const char* nombre;
    // One entry per data row, in the order the lines are expected. An empty entry still counts as
    // a row: it yields a line with the job's own data, document type 00, number 0, amounts 0.00
    // and currency PEN.
    std::vector<test::CeldasLibro> filas;
    // The complete file, with a CRLF after every line including the last. An exchange rate of 3.75
    // is expected as USD and 3.750, while a row without one gives PEN and an empty rate.
    std::string txt;
};

// Holds no state of its own; it only gives the test access to its parameter, so cases cannot
// affect each other through it.
class LibroDeCompras : public testing::TestWithParam<CasoLibro> {};

TEST_P(LibroDeCompras, TxtEscrito) {
    const CasoLibro& c = GetParam();
    // Declared before the other locals, so it is destroyed after them and the directory object is
    // still alive when the output is read.
    test::TempDir dir;
    // The workbook has to be on disk before the run, since procesar is given only its path.
    test::write_workbook(dir.file("compras.xlsx"), test::filas_del_libro(c.filas));
    AvisosGrabados avisos;

    // The company number, name and period passed here open every expected line, so changing one of
    // them means changing every txt below.
    const ResultadoProceso r = procesar(
        {dir.file("compras.xlsx").string(), "Compras RCE", "20123456789", "202603",
         "MI EMPRESA S.A.C."},
        avisos);

    // An assertion that stops the test, because the path read next is only meaningful after a
    // successful run.
    ASSERT_TRUE(r.exito);
    // The path comes from the result, so the test does not depend on how the output file is named.
    // One differing separator, zero or line ending is enough to fail.
    EXPECT_EQ(test::leer_archivo(r.ruta_completa), c.txt);
    // Comparing the whole list demands exactly one notice. Values that cannot be read, such as the
    // IGV "18,00" or the date "pendiente", must therefore turn into 0.00 or an empty field without
    // a notice of their own.
    EXPECT_EQ(avisos.llamadas, std::vector<Aviso>{Aviso::diagnostico("Procesamiento exitoso.")});
}

// Pairs of cases show the effect of the whole column. Series "0001" beside "0002" prints as 1, but
// beside "F001" it stays 0001. A reference series of 1 prints as 1.0 when another row leaves that
// cell empty, and as 1 when the other row holds 2. By contrast, the IGV text "18,00" gives 0.00 in
// its own row only, and the total stays 118.00 because it is not recomputed. In the dates case
// 0.4375 of a day is 10:30, and the printed date drops it.
INSTANTIATE_TEST_SUITE_P(
    Casos, LibroDeCompras,
    testing::Values(
        CasoLibro{"FilaTipica",
                  {fila_tipica()},
                  "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|20987654321|"
                  "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|"
                  "PEN|||||||1||||\r\n"},
        CasoLibro{"ConTipoCambioYReferencia",
                  {con(fila_tipica(), {{"TIPO CAMBIO", 3.75},
                                       {"FECHA REF. CP", fecha_excel(test::k20022026)},
                                       {"TIPO REF. CP", 1},
                                       {"SERIE REF.", "F001"},
                                       {"NUMERO REF.", 45}})},
                  "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|20987654321|"
                  "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|"
                  "USD|3.750|20/02/2026|01|F001||45|1||||\r\n"},
        // Every number of a column with an empty cell is real (100.0): the fields stay the
        // same, and the empty row in between is a row of its own.
        CasoLibro{"FilaVaciaEntreDatos",
                  {fila_tipica(), {}, con(fila_tipica(), {{"NUMERO CP", 124}})},
                  "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|20987654321|"
                  "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|"
                  "PEN|||||||1||||\r\n"
                  "20123456789|MI EMPRESA S.A.C.|202603||||00|||||0|||0.00|0.00|0.00|0.00|0.00|"
                  "0.00|0.00|0.00|0.00|0.00|0.00|PEN|||||||1||||\r\n"
                  "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||124||6|20987654321|"
                  "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|"
                  "PEN|||||||1||||\r\n"},
        CasoLibro{"SerieCpTextosNumericos",
                  {con(fila_tipica(), {{"SERIE CP", "0001"}}),
                   con(fila_tipica(), {{"SERIE CP", "0002"}})},
                  "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|1||123||6|20987654321|"
                  "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|"
                  "PEN|||||||1||||\r\n"
                  "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|2||123||6|20987654321|"
                  "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|"
                  "PEN|||||||1||||\r\n"},
        CasoLibro{"SerieCpConUnaSerieDeLetras",
                  {con(fila_tipica(), {{"SERIE CP", "0001"}}),
                   con(fila_tipica(), {{"SERIE CP", "F001"}})},
                  "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|0001||123||6|"
                  "20987654321|PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
                  "0.00|118.00|PEN|||||||1||||\r\n"
                  "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|"
                  "20987654321|PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
                  "0.00|118.00|PEN|||||||1||||\r\n"},
        CasoLibro{"SerieRefNumerosConCeldaVacia",
                  {con(fila_tipica(), {{"SERIE REF.", 1}}), fila_tipica()},
                  "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|20987654321|"
                  "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|"
                  "PEN||||1.0|||1||||\r\n"
                  "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|20987654321|"
                  "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|"
                  "PEN|||||||1||||\r\n"},
        CasoLibro{"SerieRefNumerosSinCeldaVacia",
                  {con(fila_tipica(), {{"SERIE REF.", 1}}),
                   con(fila_tipica(), {{"SERIE REF.", 2}})},
                  "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|20987654321|"
                  "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|"
                  "PEN||||1|||1||||\r\n"
                  "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|20987654321|"
                  "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|"
                  "PEN||||2|||1||||\r\n"},
        CasoLibro{"IgvTextoConComaSoloEnSuFila",
                  {con(fila_tipica(), {{"IGV", "18,00"}}), fila_tipica()},
                  "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|20987654321|"
                  "PROVEEDOR S.R.L.|100.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|"
                  "PEN|||||||1||||\r\n"
                  "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|20987654321|"
                  "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|"
                  "PEN|||||||1||||\r\n"},
        // "NUMERO DOC." is read as text: a number keeps all its digits and a text its zeros.
        CasoLibro{"NumeroDocLeidoComoTexto",
                  {con(fila_tipica(), {{"NUMERO DOC.", std::int64_t{20987654321}}}),
                   con(fila_tipica(), {{"NUMERO DOC.", "0412345"}, {"TIPO DOC.", 1}})},
                  "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|20987654321|"
                  "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|"
                  "PEN|||||||1||||\r\n"
                  "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||1|0412345|"
                  "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|"
                  "PEN|||||||1||||\r\n"},
        CasoLibro{"FechasEnTextoYConHora",
                  {con(fila_tipica(), {{"FECHA VTO", "05/03/2026"},
                                       {"FECHA EMISION",
                                        Cell::formatted(test::k05032026 + 0.4375,
                                                        "dd/mm/yyyy hh:mm")}}),
                   con(fila_tipica(), {{"FECHA VTO", "pendiente"}})},
                  "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026|05/03/2026|01|F001||123||6|"
                  "20987654321|PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|"
                  "0.00|118.00|PEN|||||||1||||\r\n"
                  "20123456789|MI EMPRESA S.A.C.|202603||05/03/2026||01|F001||123||6|20987654321|"
                  "PROVEEDOR S.R.L.|100.00|18.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|0.00|118.00|"
                  "PEN|||||||1||||\r\n"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

}  // namespace
}  // namespace kestravo
