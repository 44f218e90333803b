// The reconciliation's workbook, read back: its findings under their header, and both sides'
// totals side by side.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/escribir_conciliacion.h"
#include "run/procesar_de_prueba.h"
#include "run/zip_leido.h"
#include "sheet/leer_hoja.h"
#include "sheet/renderizado.h"

namespace kestravo::test {
namespace {

using EscribirConciliacion = Procesar;

TEST_F(EscribirConciliacion, HallazgosYResumen) {
    Documento libro;
    libro.car = "2098765432101F0010000000123";
    libro.tipo_cp = "01";
    libro.serie = "F001";
    libro.numero = "123";
    libro.fila = 2;
    libro.total = 11800;
    Documento propuesta = libro;
    propuesta.car_sunat = "2098765432101F0010000000123";
    // A proposal document is located by file and line and has no workbook row; the zero comes out
    // as an empty Fila cell for the document without a counterpart.
    propuesta.fila = 0;
    propuesta.archivo = "propuesta.txt";
    propuesta.linea = 2;
    propuesta.total = 12000;
    // Copying propuesta keeps F001, 123 and the 12000 total, which the second expected row and the
    // TOTAL sum below depend on.
    Documento solo = propuesta;
    solo.car = solo.car_sunat = "2098765432103B0010000000009";
    solo.tipo_cp = "03";
    solo.linea = 3;
    const std::vector<Documento> l{libro}, p{propuesta, solo};
    const Conciliacion c = conciliar(l, p, RegistroConciliado::compras);
    const fs::path ruta = dir_.file("conciliacion.xlsx");

    escribir_conciliacion(c, ruta.string());

    const Hoja hoja = leer_hoja(ruta.string(), {"CAR", "Tipo CP", "Número", "Fila", "Libro", "Propuesta"});
    EXPECT_EQ(hoja.columnas(), (std::vector<std::string>{"Clase", "CAR", "Tipo CP", "Serie", "Número",
                                                          "Fila", "Archivo", "Línea", "Campo",
                                                          "Libro", "Propuesta", "Mensaje"}));
    std::vector<std::vector<std::string>> filas;
    for (std::size_t f = 0; f < hoja.num_filas(); ++f) {
        std::vector<std::string> fila;
        // Stopping one short of the end leaves out Mensaje, so its wording can change without
        // touching the expected rows.
        for (std::size_t k = 0; k + 1 < hoja.num_columnas(); ++k) fila.push_back(texto_celda(hoja.celda(f, k)));
        filas.push_back(fila);
    }
    EXPECT_EQ(filas, (std::vector<std::vector<std::string>>{
                         {"diferencia", "2098765432101F0010000000123", "01", "F001", "123", "2",
                          "propuesta.txt", "2", "total", "118.00", "120.00"},
                         {"solo-en-propuesta", "2098765432103B0010000000009", "03", "F001", "123",
                          "", "propuesta.txt", "3", "", "", ""},
                     }));
    // The second sheet's numbers as the workbook holds them: rows 01, 03 and TOTAL, the
    // workbook's side in B to E and the proposal's in F to I.
    const ZipLeido zip = leer_zip(ruta);
    std::string resumen;
    for (const EntradaZip& e : zip.entradas) {
        if (e.nombre == "xl/worksheets/sheet2.xml") resumen = e.contenido;
    }
    const auto numero = [&](const std::string& celda) {
        // The closing quote is part of the search, so that B2 cannot match B20.
        const std::size_t en = resumen.find("r=\"" + celda + "\"");
        if (en == std::string::npos) return std::string("(falta)");
        const std::size_t v = resumen.find("<v>", en);
        return resumen.substr(v + 3, resumen.find("</v>", v) - v - 3);
    };
    EXPECT_EQ(numero("B2"), "1");
    EXPECT_EQ(numero("E2"), "118");
    EXPECT_EQ(numero("F2"), "1");
    EXPECT_EQ(numero("I2"), "120");
    // Type 03 exists only in the proposal, so the workbook side still gets an explicit 0.
    EXPECT_EQ(numero("B3"), "0");
    EXPECT_EQ(numero("F3"), "1");
    EXPECT_EQ(numero("F4"), "2");
    // Both proposal documents total 120.00, hence 240.
    EXPECT_EQ(numero("I4"), "240");
    // The one matched pair differs in its total and so does not count as coinciding.
    EXPECT_EQ(numero("B6"), "0");  // none coincide
}

}  // namespace
}  // namespace kestravo::test
