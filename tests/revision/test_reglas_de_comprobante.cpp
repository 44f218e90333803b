// The review's checks of what identifies a voucher, its amounts and what the register will
// not carry as typed: planted faults with a clean row on the other side of each edge, every
// observation named by Excel row, column, rule, gravity and message.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "revision/revision_de_prueba.h"

namespace kestravo::test {
namespace {

using Dicha = std::tuple<std::size_t, std::string, std::string, std::string, std::string>;

std::vector<Dicha> dichas(const Revision& r) {
    std::vector<Dicha> v;
    for (const Observacion& o : r.observaciones) {
        v.emplace_back(o.fila, std::string(o.columna), std::string(o.regla),
                       std::string(nombre_gravedad(o.gravedad)), std::string(o.mensaje));
    }
    return v;
}

constexpr const char* kOtroProveedor = "20555666773";  // a valid check digit

// ---- duplicado ----

// A number of digits compares as a number and a series whatever its case; the supplier
// stays in the key. The ticket keeps the column's numbers as typed: a column of numeric
// texts alone would be read as numbers.
TEST_F(Revisar, DuplicadoDeComprasComparaNumerosYSeries) {
    const Revision r = revisar(
        {
            compra(0, {{"SERIE CP", "F002"}, {"NUMERO CP", "00018765"}}),           // 2
            compra(0, {{"SERIE CP", "f002"}, {"NUMERO CP", 18765}}),                // 3
            compra(0, {{"SERIE CP", "F002"}, {"NUMERO CP", "18765"},
                       {"NUMERO DOC.", kOtroProveedor}}),                          // 4
            compra(0, {{"SERIE CP", "F002"}, {"NUMERO CP", "187650"}}),             // 5
            compra(0, {{"TIPO CP", 12}, {"SERIE CP", "MR01"}, {"NUMERO CP", "T-7"}}),  // 6
            compra(0, {{"SERIE CP", "F002"}, {"NUMERO CP", "0018765 "}}),           // 7
        },
        kPlantillaCompras, "Compras RCE");

    EXPECT_EQ(dichas(r), (std::vector<Dicha>{
                             {3, "NUMERO CP", "duplicado", "rechazo",
                              "El comprobante 01 f002-18765 ya aparece en la fila 2: quite una "
                              "de las dos filas"},
                             {7, "NUMERO CP", "duplicado", "rechazo",
                              "El comprobante 01 F002-0018765 ya aparece en la fila 2: quite "
                              "una de las dos filas"},
                         }));
}

// In sales the taxpayer is the issuer: type, series and number alone tell a voucher.
TEST_F(Revisar, DuplicadoDeVentasSinElCliente) {
    const Revision r = revisar(
        {
            venta(1),                                                              // 2
            venta(1, {{"NUMERO DOC.", kOtroProveedor}}),                            // 3
            venta(1, {{"TIPO CP", 3}, {"SERIE CP", "B001"}}),                       // 4
            venta(1, {{"SERIE CP", "F002"}}),                                       // 5
            venta(1),                                                              // 6
        },
        kPlantillaVentas, "Ventas RVIE");

    EXPECT_EQ(dichas(r), (std::vector<Dicha>{
                             {3, "NUMERO CP", "duplicado", "rechazo",
                              "El comprobante 01 F001-1 ya aparece en la fila 2 con otro "
                              "cliente: un número se emite una sola vez; corrija el número de "
                              "una de las dos filas"},
                             {6, "NUMERO CP", "duplicado", "rechazo",
                              "El comprobante 01 F001-1 ya aparece en la fila 2: quite una de "
                              "las dos filas"},
                         }));
}

}  // namespace
}  // namespace kestravo::test
