// The workbook's side of a reconciliation: the documents its register lines describe, with
// the CAR SUNAT gives each, as the conversion would write them.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "run/documentos_del_libro_de.h"
#include "run/procesar_de_prueba.h"

namespace kestravo::test {
namespace {

using Leido = std::tuple<std::size_t, std::string, std::string, std::string, std::int64_t,
                         std::int64_t, std::int64_t, std::string, std::int64_t, bool>;

// Flattens the documents into tuples, which compare as a whole list and print their values when a
// test fails. The texts are copied into strings, so the result does not depend on the lifetime of
// d.
std::vector<Leido> leidos(const DocumentosDelLibro& d) {
    std::vector<Leido> v;
    for (const Documento& x : d.documentos()) {
        // Amounts are whole cents and the exchange rate whole thousandths: 100.00 is 10000 and
        // 3.745 is 3745.
        v.emplace_back(x.fila, std::string(x.car), std::string(x.tipo_cp), std::string(x.fecha_emision),
                       x.base, x.igv, x.total, std::string(x.moneda), x.tipo_cambio,
                       x.en_cero_por_ajuste);
    }
    return v;
}

TEST_F(Procesar, DocumentosDeCompras) {
    // The empty row 3 yields no document but keeps its place, so the next one must still be
    // reported as row 4.
    DatosProceso d = datos(libro({
        fila_tipica_libro(),                                                        // 2
        {},                                                                         // 3
        con(fila_tipica_libro(), {{"TIPO CP", 50}, {"SERIE CP", "118"},
                                  {"NUMERO CP", "00045123"}}),                      // 4
        con(fila_tipica_libro(), {{"NUMERO CP", 124}, {"TIPO CAMBIO", 3.745}}),     // 5
    }));
    d.razon_social = "";  // not needed to reconcile
    const auto documentos = documentos_del_libro_de(d, avisos_);
    // Stops the test before the optional is dereferenced, and prints the recorded notices, which
    // tell why there was no result.
    ASSERT_TRUE(documentos.has_value()) << testing::PrintToString(avisos_.llamadas);
    // The CAR joins issuer, type, four-character series and ten-digit number: row 4 is
    // 20123456789, 50, 0118 and 0000045123, with 118 and 00045123 padded by zeros. Row 5 changes
    // just the number and the rate, yet its currency comes back as USD.
    EXPECT_EQ(leidos(*documentos),
              (std::vector<Leido>{
                  {2, "2098765432101F0010000000123", "01", "05/03/2026", 10000, 1800, 11800, "PEN", 0, false},
                  // A customs declaration: its issuer is the taxpayer.
                  {4, "201234567895001180000045123", "50", "05/03/2026", 10000, 1800, 11800, "PEN", 0, false},
                  {5, "2098765432101F0010000000124", "01", "05/03/2026", 10000, 1800, 11800, "USD", 3745, false},
              }));
}

TEST_F(Procesar, DocumentosDeVentasConNotaEnCero) {
    const auto venta = [](const CeldasLibro& cambios) {
        return con(CeldasLibro{{"FECHA EMISION", fecha_excel(k05032026)}, {"TIPO CP", "01"},
                               {"SERIE CP", "F001"}, {"NUMERO CP", 9}, {"TIPO DOC.", 6},
                               {"NUMERO DOC.", "20987654326"}, {"RAZON SOCIAL", "CLIENTE"},
                               {"BASE IMP OP GRAV", 100}, {"IGV", 18}, {"IMPORTE TOTAL CP", 118},
                               {"MONEDA", "PEN"}, {"FECHA REF CP", Cell()}},
                   cambios);
    };
    DatosProceso d = datos(libro({venta({}),
                                  venta({{"TIPO CP", "07"}, {"NUMERO CP", 3}, {"BASE IMP OP GRAV", -100},
                                         {"IGV", -18}, {"IMPORTE TOTAL CP", -118},
                                         {"FECHA REF CP", fecha_excel(k20022026)}, {"TIPO REF CP", 1},
                                         {"SERIE REF CP", "F001"}, {"NUMERO REF CP", 1}}),
                                  // A type that is no number keeps «07» above a text.
                                  venta({{"TIPO CP", "NC"}, {"NUMERO CP", 4}})},
                                 kPlantillaVentas));
    // datos() sets the purchases option, so it has to be replaced to agree with the sales headings
    // of this workbook.
    d.opcion = "Ventas RVIE";
    const auto documentos = documentos_del_libro_de(d, avisos_);
    ASSERT_TRUE(documentos.has_value()) << testing::PrintToString(avisos_.llamadas);
    // In sales the CAR begins with the taxpayer's own number, not the customer's. The note in row
    // 3 keeps its total of -118.00 while base and IGV become 0, and the flag marks those zeros as
    // an adjustment. The type NC comes back empty and takes 00 in the CAR.
    EXPECT_EQ(leidos(*documentos),
              (std::vector<Leido>{
                  {2, "2012345678901F0010000000009", "01", "05/03/2026", 10000, 1800, 11800, "PEN", 0, false},
                  {3, "2012345678907F0010000000003", "07", "05/03/2026", 0, 0, -11800, "PEN", 0, true},
                  {4, "2012345678900F0010000000004", "", "05/03/2026", 10000, 1800, 11800, "PEN", 0, false},
              }));
}

TEST_F(Procesar, NoDomiciliadosNoTienePropuesta) {
    DatosProceso d = datos(libro({}, kPlantillaNoDomiciliados));
    d.opcion = "No domiciliados";
    // The sheet has no rows either, but the first notice must be about the register, which cannot
    // be reconciled whatever the workbook holds.
    EXPECT_FALSE(documentos_del_libro_de(d, avisos_).has_value());
    ASSERT_FALSE(avisos_.llamadas.empty());
    EXPECT_EQ(avisos_.llamadas[0].texto,
              "SUNAT no hace propuesta del registro 'No domiciliados': solo se concilian "
                  "Compras RCE y Ventas RVIE.");
}

}  // namespace
}  // namespace kestravo::test
