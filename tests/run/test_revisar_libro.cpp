// A review stops exactly where the conversion of the same workbook would stop for want of
// a column, and says it with the same boxes.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "run/procesar_de_prueba.h"
#include "run/revisar_libro.h"

namespace kestravo::test {
namespace {

// One register type to run the test on: the suffix of the test's name, the option handed to the
// job, and the header list to remove columns from. The list is held by pointer, so it must outlive
// the tests.
struct Registro {
    const char* nombre;
    const char* opcion;
    const std::vector<std::string>* encabezados;
};

class RevisarLibro : public Procesar, public testing::WithParamInterface<Registro> {};

// Removes one header at a time, then runs the conversion and the review on the same data. The
// conversion's result decides what the review must do, so no list of required columns is kept
// here.
TEST_P(RevisarLibro, FaltaLaMismaColumnaQueEnLaConversion) {
    std::size_t faltantes = 0;
    for (const std::string& quitada : *GetParam().encabezados) {
        const std::vector<std::string> encabezados = sin(*GetParam().encabezados, {quitada});
        // One data row, with some text in one of the columns left.
        DatosProceso d = datos(libro({{{encabezados.front(), "x"}}}, encabezados));
        d.opcion = GetParam().opcion;

        // A recorder apart from the fixture's avisos_, so that the two lists of calls can be
        // compared.
        AvisosGrabados de_la_conversion;
        const bool convertido = procesar(d, de_la_conversion).exito;
        const auto revision = revisar_libro(d, avisos_);

        if (convertido) {
            EXPECT_TRUE(revision.has_value()) << quitada;
        } else {
            ++faltantes;
            EXPECT_FALSE(revision.has_value()) << quitada;
            // at(0) throws if the conversion failed without telling anything, where an index would
            // read past the end.
            EXPECT_EQ(de_la_conversion.llamadas.at(0),
                      Aviso::error("Error", std::string(kPrefijoCaja) + "'" + quitada + "'"));
            EXPECT_EQ(avisos_.llamadas, de_la_conversion.llamadas) << quitada;
        }
        // avisos_ lives through the whole loop: left uncleared, the boxes of one missing column
        // would count against the next.
        avisos_.llamadas.clear();
    }
    EXPECT_GT(faltantes, 0u);  // the loop did meet the conversion's required columns
}

INSTANTIATE_TEST_SUITE_P(Registros, RevisarLibro,
                         testing::Values(Registro{"Compras", "Compras RCE", &kPlantillaCompras},
                                         Registro{"Ventas", "Ventas RVIE", &kPlantillaVentas},
                                         Registro{"NoDomiciliados", "No domiciliados",
                                                  &kPlantillaNoDomiciliados}),
                         [](const auto& caso) { return std::string(caso.param.nombre); });

// The review accepts an empty business name, which the conversion refuses, yet a malformed period
// still ends in an exception instead of a box.
TEST_F(Procesar, RevisionSinRazonSocialYConLosMismosControles) {
    DatosProceso d = datos(libro({fila_tipica_libro()}));
    d.razon_social = "";
    EXPECT_TRUE(revisar_libro(d, avisos_).has_value());

    d.periodo = "2026-03";
    EXPECT_THROW(revisar_libro(d, avisos_), FalloValidacion);

    // Built anew so that the period and the business name are valid again and only the workbook is
    // wrong.
    d = datos(dir_.file("roto.xlsx"));
    std::ofstream(dir_.file("roto.xlsx")) << "no es un libro";
    AvisosGrabados de_la_conversion;
    EXPECT_FALSE(procesar(d, de_la_conversion).exito);
    EXPECT_FALSE(revisar_libro(d, avisos_).has_value());
    // avisos_ has not been cleared since the test began, so calls made by the two earlier reviews
    // would show up here too.
    EXPECT_EQ(avisos_.llamadas, de_la_conversion.llamadas);
    // Two empty lists would also be equal; this makes sure that the failure was told.
    EXPECT_FALSE(avisos_.llamadas.empty());
}

}  // namespace
}  // namespace kestravo::test
