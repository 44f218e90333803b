// kestravo-convert conciliar run as a user runs it: the workbook against a proposal file
// written as SUNAT writes one, the findings as JSON lines, the exit status, the refusals.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "conciliacion/propuesta_de_prueba.h"
#include "registers/libro_de_compras.h"
#include "support/convertidor.h"
#include "support/temp_dir.h"

namespace kestravo {
namespace {

namespace fs = std::filesystem;
using test::con;
using test::fila_tipica_libro;

// Builds a workbook and a proposal file in a temporary directory, runs `conciliar` on the pair and
// compares the exit status, JSON lines and error text with literals. The fixture writes the inputs
// and runs the command; two line builders supply the proposal rows. The first RUC below owns the
// proposal and the second issues its documents. A document matches only while the supplier in the
// workbook row, the columns of the proposal line and the options on the command line stay in step,
// so a change to one of them moves the expected text too.
constexpr const char* kRuc = "20123456786";
constexpr const char* kProveedor = "20987654326";

// A purchases proposal line of 41 fields, the given ones by their number (from 1).
std::string linea_de_compra(const std::map<int, std::string>& campos) {
    std::string linea;
    for (int i = 1; i <= 41; ++i) {
        // The bar goes before each field but the first, so 41 fields carry 40 bars with none
        // trailing. Numbers absent from the map stay empty, keys outside 1 to 41 are dropped, and
        // the caller adds the line end.
        if (i > 1) linea += '|';
        if (const auto c = campos.find(i); c != campos.end()) linea += c->second;
    }
    return linea;
}

// The usual invoice F001 of the supplier, in soles. Field 4 is the CAR: supplier RUC, type, series
// and the number padded to ten digits, so "123" gives 2098765432601F0010000000123. The number must
// have at most ten characters, because `10 - numero.size()` is unsigned and would wrap; longer
// ones are built with linea_de_compra directly. Amounts go in as given, so a test can write 18 or
// 18.00.
std::string compra_propuesta(const std::string& numero, const std::string& igv, const std::string& total) {
    return linea_de_compra({{1, kRuc}, {2, "MI EMPRESA S.A.C."}, {3, "202603"},
                            {4, std::string(kProveedor) + "01F001" + std::string(10 - numero.size(), '0') + numero},
                            {5, "05/03/2026"}, {7, "01"}, {8, "F001"}, {10, numero}, {12, "6"},
                            {13, kProveedor}, {14, "PROVEEDOR S.R.L."}, {15, "100"}, {16, igv},
                            {25, total}, {26, "PEN"}, {27, "1.000"}, {40, "1"}});
}

class ConciliarCli : public testing::Test {
protected:
    test::SalidaConvertidor conciliar(std::vector<std::string> args) const {
        // The vector is taken by value so that the command can be put in front of the options
        // without touching the caller's list.
        args.insert(args.begin(), "conciliar");
        return test::ejecutar_convertidor(args, consola_.path());
    }

    fs::path libro(const std::vector<test::CeldasLibro>& filas) const {
        // The name is fixed, so a second call in the same test overwrites the first workbook.
        const fs::path ruta = dir_.file("libro.xlsx");
        test::write_workbook(ruta, test::filas_del_libro(filas));
        return ruta;
    }

    fs::path propuesta(const std::string& contenido, const std::string& nombre = "propuesta.txt") const {
        const fs::path ruta = dir_.file(nombre);
        // Binary mode keeps the line ends exactly as the test wrote them, CRLF or LF. The
        // temporary stream closes at the end of the statement, so the content is on disk before
        // the converter starts. A repeated name truncates the earlier file.
        std::ofstream(ruta, std::ios::binary) << contenido;
        return ruta;
    }

    test::TempDir dir_;
    // Kept apart from dir_, so the captured console output never mixes with the inputs and
    // reports.
    test::TempDir consola_;
};

TEST_F(ConciliarCli, HallazgosYResumenEnLineasJson) {
    // Titles take row 1, so document 123 is on row 2 and 124 on row 3, the `fila` expected below.
    // The supplier is replaced in both rows because the typical row carries another RUC, which
    // would keep them from matching the proposal.
    const fs::path archivo = libro({
        con(fila_tipica_libro(), {{"NUMERO DOC.", kProveedor}}),
        con(fila_tipica_libro(), {{"NUMERO CP", 124}, {"NUMERO DOC.", kProveedor}, {"IGV", 30},
                                  {"IMPORTE TOTAL", 130}}),
        {},  // an empty row: no document
    });
    const fs::path sunat = propuesta(test::kEncabezadoCompras + "\r\n" +
                                     compra_propuesta("123", "18", "118") + "\r\n" +
                                     compra_propuesta("124", "18.00", "118.00") + "\r\n" +
                                     compra_propuesta("999", "18", "118") + "\r\n");

    const auto s = conciliar({"--registro", "compras", "--ruc", kRuc, "--periodo", "202603",
                              archivo.string(), sunat.string()});

    EXPECT_EQ(s.estado, 0) << s.err;
    EXPECT_EQ(s.err, "");
    // The whole output is compared, so the order of findings and of keys counts: the two
    // differences of 124, then 999, then the summary. Only 123 coincides. The workbook adds IGV 18
    // + 30 = 48 and total 118 + 130 = 248 over two documents, since the empty row is not counted;
    // the proposal adds 3 × 18 = 54 and 3 × 118 = 354.
    EXPECT_EQ(s.out,
              R"j({"clase":"diferencia","car":"2098765432601F0010000000124","tipo_cp":"01","serie":"F001","numero":"124","fila":3,"archivo":"propuesta.txt","linea":3,"campo":"igv","libro":"30.00","propuesta":"18.00","mensaje":"El IGV difiere: 30.00 en el libro y 18.00 en la propuesta de SUNAT"})j" "\n"
              R"j({"clase":"diferencia","car":"2098765432601F0010000000124","tipo_cp":"01","serie":"F001","numero":"124","fila":3,"archivo":"propuesta.txt","linea":3,"campo":"total","libro":"130.00","propuesta":"118.00","mensaje":"El importe total difiere: 130.00 en el libro y 118.00 en la propuesta de SUNAT"})j" "\n"
              R"j({"clase":"solo-en-propuesta","car":"2098765432601F0010000000999","tipo_cp":"01","serie":"F001","numero":"999","fila":null,"archivo":"propuesta.txt","linea":4,"campo":null,"libro":null,"propuesta":null,"mensaje":"SUNAT tiene este comprobante y el libro no: si el registro reemplaza la propuesta, se pierde su crédito fiscal"})j" "\n"
              R"j({"resumen":{"coinciden":1,"libro":[{"tipo_cp":"01","documentos":2,"base":"200.00","igv":"48.00","total":"248.00"},{"tipo_cp":"TOTAL","documentos":2,"base":"200.00","igv":"48.00","total":"248.00"}],"propuesta":[{"tipo_cp":"01","documentos":3,"base":"300.00","igv":"54.00","total":"354.00"},{"tipo_cp":"TOTAL","documentos":3,"base":"300.00","igv":"54.00","total":"354.00"}]}})j" "\n");
}

// Each refusal says why in Spanish and writes nothing; a report that cannot be written
// leaves the findings printed.
TEST_F(ConciliarCli, RechazosYEstados) {
    const fs::path archivo = libro({con(fila_tipica_libro(), {{"NUMERO DOC.", kProveedor}})});
    const std::string cabecera = test::kEncabezadoCompras + "\n";
    // Fixes the period and puts `extra` after the options, so each case states only what it
    // changes. Status 2 marks a command line that cannot be used, and status 1 a run that failed
    // on what it was given.
    const auto correr = [&](const std::vector<std::string>& extra, const std::string& registro = "compras",
                            const std::string& ruc = kRuc) {
        std::vector<std::string> args = {"--registro", registro, "--ruc", ruc, "--periodo", "202603"};
        args.insert(args.end(), extra.begin(), extra.end());
        return conciliar(args);
    };

    auto s = correr({archivo.string()});
    EXPECT_EQ(s.estado, 2);
    EXPECT_NE(s.err.find("falta la propuesta de SUNAT."), std::string::npos) << s.err;

    // Saved under its own name because the other cases share propuesta.txt. The header alone is
    // enough to tell which register the proposal belongs to.
    s = correr({archivo.string(), propuesta(test::kEncabezadoVentas + "\n", "ventas.txt").string()});
    EXPECT_EQ(s.estado, 1);
    EXPECT_NE(s.err.find("La propuesta es del registro Ventas RVIE, pero el registro elegido es "
                         "Compras RCE."),
              std::string::npos)
        << s.err;

    // This case needs a document line, since the RUC and period being compared stand in its fields
    // 1 and 3.
    const std::string otra = cabecera + compra_propuesta("123", "18", "118") + "\n";
    s = correr({archivo.string(), propuesta(otra).string()}, "compras", "20000000003");
    EXPECT_EQ(s.estado, 1);
    EXPECT_NE(s.err.find("es del RUC 20123456786 y el periodo 202603, pero se indicó el RUC "
                         "20000000003 y el periodo 202603."),
              std::string::npos)
        << s.err;

    s = correr({archivo.string(), propuesta(cabecera).string()}, "no-domiciliados");
    EXPECT_EQ(s.estado, 1);
    EXPECT_NE(s.err.find("SUNAT no hace propuesta del registro 'No domiciliados'"), std::string::npos) << s.err;

    // A header-only proposal is valid: the workbook's document is only in the workbook.
    s = correr({"--informe", (dir_.path() / "no-existe" / "informe.xlsx").string(), archivo.string(),
                propuesta(cabecera).string()});
    // The folder no-existe is never created, so saving the report fails while the finding is
    // already on standard output.
    EXPECT_EQ(s.estado, 1);
    EXPECT_NE(s.out.find(R"("clase":"solo-en-libro")"), std::string::npos) << s.out;
    EXPECT_NE(s.err.find("No se pudo escribir el informe: "), std::string::npos) << s.err;

    // The report never replaces an input, and a part given twice is a slip.
    s = correr({"--informe", archivo.string(), archivo.string(), propuesta(cabecera).string()});
    // The workbook must survive this run, because the cases below read it again.
    EXPECT_EQ(s.estado, 2);
    EXPECT_NE(s.err.find("el informe no puede escribirse sobre el libro ni sobre la propuesta"),
              std::string::npos) << s.err;
    // Both calls write and return the same propuesta.txt, so the command receives one path twice.
    s = correr({archivo.string(), propuesta(cabecera).string(), propuesta(cabecera).string()});
    EXPECT_EQ(s.estado, 2);
    EXPECT_NE(s.err.find("se indicó dos veces."), std::string::npos) << s.err;

    s = correr({"--informe", dir_.file("informe.xlsx").string(), archivo.string(), propuesta(cabecera).string()});
    EXPECT_EQ(s.estado, 0) << s.err;
    EXPECT_TRUE(fs::exists(dir_.file("informe.xlsx")));
}

// The report is a workbook: any other name is a wrong command line, whatever its case.
TEST_F(ConciliarCli, ElInformeSeNombraComoLibroDeExcel) {
    const fs::path archivo = libro({con(fila_tipica_libro(), {{"NUMERO DOC.", kProveedor}})});
    const fs::path sunat = propuesta(test::kEncabezadoCompras + "\n");
    struct Caso {
        std::string nombre;
        int estado;
    };
    // Only the final extension decides: informe.xlsx.txt is refused although it contains .xlsx,
    // and INFORME.XLSX is accepted.
    for (const Caso& caso : {Caso{"informe.txt", 2}, Caso{"informe", 2}, Caso{"informe.xlsx.txt", 2},
                             Caso{"INFORME.XLSX", 0}}) {
        SCOPED_TRACE(caso.nombre);
        const fs::path informe = dir_.file(caso.nombre);
        const auto s = conciliar({"--registro", "compras", "--ruc", kRuc, "--periodo", "202603", "--informe",
                                  informe.string(), archivo.string(), sunat.string()});
        EXPECT_EQ(s.estado, caso.estado) << s.err;
        // Every case uses a different name in the same directory, so a file found here was written
        // by this very run.
        EXPECT_EQ(fs::exists(informe), caso.estado == 0);
        if (caso.estado == 0) continue;
        EXPECT_EQ(s.out, "");
        EXPECT_TRUE(s.err.starts_with("Error: el informe es un libro de Excel: dé a --informe un nombre que "
                                      "termine en .xlsx, no '" + informe.string() + "'.\n"))
            << s.err;
    }
}

// A proposal line shows SUNAT's own CAR where it is not the one computed from its columns,
// and a number longer than any the register writes comes back whole.
TEST_F(ConciliarCli, LaPropuestaSeMuestraComoLaEscribeSunat) {
    const fs::path archivo = libro({con(fila_tipica_libro(), {{"NUMERO DOC.", kProveedor}})});
    // The number has 14 digits but the CAR has room for ten, so it ends in the last ten,
    // 5678901234. The finding must still show all 14 in `numero`.
    const std::string largo = linea_de_compra(
        {{1, kRuc}, {3, "202603"}, {4, std::string(kProveedor) + "01F0015678901234"}, {5, "05/03/2026"},
         {7, "01"}, {8, "F001"}, {10, "12345678901234"}, {13, kProveedor}, {15, "100"}, {16, "18"},
         {25, "118"}, {26, "PEN"}, {27, "1.000"}});
    // Computed from its columns, this CAR would be 2098765432601F0010000000999; the spaced form is
    // what the finding must show.
    const std::string otro_car = linea_de_compra(
        {{1, kRuc}, {3, "202603"}, {4, "20987654326 01 F001 0000000999"}, {5, "05/03/2026"}, {7, "01"},
         {8, "F001"}, {10, "999"}, {13, kProveedor}, {15, "100"}, {16, "18"}, {25, "118"}, {26, "PEN"},
         {27, "1.000"}});
    const fs::path sunat = propuesta(test::kEncabezadoCompras + "\n" + compra_propuesta("123", "18", "118") +
                                     "\n" + largo + "\n" + otro_car + "\n");

    const auto s = conciliar({"--registro", "compras", "--ruc", kRuc, "--periodo", "202603", archivo.string(),
                              sunat.string()});

    EXPECT_EQ(s.estado, 0) << s.err;
    EXPECT_EQ(s.out.substr(0, s.out.find("{\"resumen\"")),
              R"j({"clase":"solo-en-propuesta","car":"2098765432601F0015678901234","tipo_cp":"01","serie":"F001","numero":"12345678901234","fila":null,"archivo":"propuesta.txt","linea":3,"campo":null,"libro":null,"propuesta":null,"mensaje":"SUNAT tiene este comprobante y el libro no: si el registro reemplaza la propuesta, se pierde su crédito fiscal"})j" "\n"
              R"j({"clase":"solo-en-propuesta","car":"20987654326 01 F001 0000000999","tipo_cp":"01","serie":"F001","numero":"999","fila":null,"archivo":"propuesta.txt","linea":4,"campo":null,"libro":null,"propuesta":null,"mensaje":"SUNAT tiene este comprobante y el libro no: si el registro reemplaza la propuesta, se pierde su crédito fiscal"})j" "\n");
}

}  // namespace
}  // namespace kestravo
