// The review's checks of what identifies a voucher, its amounts and what the register will
// not carry as typed: planted faults with a clean row on the other side of each edge, every
// observation named by Excel row, column, rule, gravity and message.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "registers/lineas_txt.h"
#include "registers/ventas.h"
#include "revision/revision_de_prueba.h"
#include "sheet/leer_hoja.h"

namespace kestravo::test {
namespace {

using Dicha = std::tuple<std::size_t, std::string, std::string, std::string, std::string>;

// Flattens a review into tuples that compare whole, in the order the review gives them. The tests
// compare the full vector, so an observation too many, one missing or two in another order fails
// as surely as a wrong word in a message. That is also how the clean rows are checked: they pass
// by not appearing.
std::vector<Dicha> dichas(const Revision& r) {
    std::vector<Dicha> v;
    for (const Observacion& o : r.observaciones) {
        v.emplace_back(o.fila, std::string(o.columna), std::string(o.regla),
                       std::string(nombre_gravedad(o.gravedad)), std::string(o.mensaje));
    }
    return v;
}

// Other checks look at the same cell, so the number has to be well formed or the rows using it
// would gain an observation about the RUC. With the usual weights 5 4 3 2 7 6 5 4 3 2 its first
// ten digits add up to 195; 195 mod 11 is 8 and 11 - 8 gives the final 3.
constexpr const char* kOtroProveedor = "20555666773";  // a valid check digit

// ---- duplicado ----

// A number of digits compares as a number and a series whatever its case; the supplier
// stays in the key. The ticket keeps the column's numbers as typed: a column of numeric
// texts alone would be read as numbers.
TEST_F(Revisar, DuplicadoDeComprasComparaNumerosYSeries) {
    // Rows 3 and 7 repeat row 2 once case, leading zeros and outer blanks are set aside. Row 4
    // differs from row 2 only in the supplier, and row 5 has one digit more, so neither may be
    // matched. Row 6 is the ticket that keeps the column as text; without it the zeros of
    // "00018765" would be gone before the comparison and the test would prove less.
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

    // Only the later row of a pair is observed, and both point at row 2, the first appearance, not
    // at the nearest one. The message quotes series and number as that row has them, "f002" and
    // "0018765" with its zeros, though the trailing blank of row 7 is dropped.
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
    // Row 3 changes just the customer and still repeats row 2; rows 4 and 5 change the type and
    // the series, and each is a voucher of its own. Row 6 repeats row 2 exactly.
    const Revision r = revisar(
        {
            venta(1),                                                              // 2
            venta(1, {{"NUMERO DOC.", kOtroProveedor}}),                            // 3
            venta(1, {{"TIPO CP", 3}, {"SERIE CP", "B001"}}),                       // 4
            venta(1, {{"SERIE CP", "F002"}}),                                       // 5
            venta(1),                                                              // 6
        },
        kPlantillaVentas, "Ventas RVIE");

    // The wording depends on the row pointed at. Row 6 is measured against row 2, which has the
    // same customer, so it gets the plain message even though row 3 has the same number with
    // another customer.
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

// ---- serie and numero ----

// An invoice's series begins with F, a receipt's with B; E (SUNAT's own systems) and a
// digit (a printed series) for both.
TEST_F(Revisar, SerieEmpiezaSegunElTipo) {
    // Type and series are set together because the base row from venta is an invoice. Its customer
    // is left alone, as a receipt may also go to a customer with RUC.
    const auto boleta = [](int numero, const char* serie) {
        return venta(numero, {{"TIPO CP", 3}, {"SERIE CP", serie}});
    };
    // Both types are tried with F, B, E and a digit in first place, so each accepted beginning and
    // the one that belongs to the other type is covered. EB01 passes by its E. The numbers 1 to 9
    // are all different, which keeps the duplicate rule out of the result.
    const Revision r = revisar(
        {
            venta(1, {{"SERIE CP", "F001"}}),  // 2
            venta(2, {{"SERIE CP", "B001"}}),  // 3
            venta(3, {{"SERIE CP", "E001"}}),  // 4
            venta(4, {{"SERIE CP", "0001"}}),  // 5
            boleta(5, "B001"),                 // 6
            boleta(6, "F001"),                 // 7
            boleta(7, "EB01"),                 // 8
            boleta(8, "0002"),                 // 9
            boleta(9, "E001"),                 // 10
        },
        kPlantillaVentas, "Ventas RVIE");

    // Gravity is "revisar" since the wrong cell may be TIPO CP as well as SERIE CP. The message
    // writes the type with two digits, 03, although the sheet has the number 3.
    EXPECT_EQ(dichas(r), (std::vector<Dicha>{
                             {3, "SERIE CP", "serie", "revisar",
                              "La serie B001 no es de una factura (tipo 01): la serie de una "
                              "factura empieza con F, con E o con un dígito"},
                             {7, "SERIE CP", "serie", "revisar",
                              "La serie F001 no es de una boleta (tipo 03): la serie de una "
                              "boleta empieza con B, con E o con un dígito"},
                         }));
}

// The series typed into the number, for the types that have a series; other types'
// numbers are not only digits.
TEST_F(Revisar, NumeroSoloDigitos) {
    // Outer blanks do not count against a number, so row 4 passes. Row 7 has the letter O between
    // digits, which is easy to miss by eye. Row 6 has the same kind of text as row 5 but type 12,
    // which the rule leaves alone. Rows 2 and 3 share the digits 5108 and are still not
    // duplicates, because the first is compared as the whole text.
    const Revision r = revisar(
        {
            compra(0, {{"NUMERO CP", "F001-5108"}}),                                  // 2
            compra(0, {{"NUMERO CP", "5108"}}),                                       // 3
            compra(0, {{"NUMERO CP", " 5109 "}}),                                     // 4
            compra(0, {{"TIPO CP", 3}, {"SERIE CP", "B001"}, {"NUMERO CP", "B-12"}}),  // 5
            compra(0, {{"TIPO CP", 12}, {"SERIE CP", "MR01"}, {"NUMERO CP", "T-7"}}),  // 6
            compra(0, {{"NUMERO CP", "51O8"}}),                                       // 7
        },
        kPlantillaCompras, "Compras RCE");

    EXPECT_EQ(dichas(r), (std::vector<Dicha>{
                             {2, "NUMERO CP", "numero", "revisar",
                              "El número F001-5108 no es válido: en NUMERO CP van solo los "
                              "dígitos del número; la serie va en SERIE CP"},
                             {5, "NUMERO CP", "numero", "revisar",
                              "El número B-12 no es válido: en NUMERO CP van solo los dígitos "
                              "del número; la serie va en SERIE CP"},
                             {7, "NUMERO CP", "numero", "revisar",
                              "El número 51O8 no es válido: en NUMERO CP van solo los dígitos "
                              "del número; la serie va en SERIE CP"},
                         }));
}

// ---- signo-nota ----

// A purchase credit note with the invoice it modifies, its amounts as SUNAT carries them.
CeldasLibro nota_de_compra(int numero, const CeldasLibro& cambios = {}) {
    // The changes are laid over the note last, so a test can replace any of these cells. The
    // defaults have to satisfy the other rules on their own: -100 and -18 add up to -118, the IGV
    // is 18 % of the base, and the four reference cells are filled so that the reference rule has
    // nothing to ask for.
    return con(compra(numero, {{"TIPO CP", 7},
                               {"BASE IMPONIBLE", -100},
                               {"IGV", -18},
                               {"IMPORTE TOTAL", -118},
                               {"FECHA REF. CP", fecha_excel(k20022026)},
                               {"TIPO REF. CP", 1},
                               {"SERIE REF.", "F001"},
                               {"NUMERO REF.", 55}}),
               cambios);
}

TEST_F(Revisar, SignoNotaDeCreditoEnPositivo) {
    // Only the signs are turned; the three amounts still agree with each other, so the IGV and
    // total rules stay quiet and the sign rule is seen alone.
    const CeldasLibro positiva = {{"BASE IMPONIBLE", 100}, {"IGV", 18}, {"IMPORTE TOTAL", 118}};
    // Row 4 has a total of 0, built from 100 + 18 - 118, to show that the rule then looks further
    // and finds the positive base. Type 08 is a debit note and is rightly positive, so row 5
    // passes, while type 87 is treated as a credit note like 07. In row 7 every amount is zero,
    // which is neither sign, and nothing is said.
    const Revision r = revisar(
        {
            nota_de_compra(1),                                                        // 2
            nota_de_compra(2, positiva),                                              // 3
            nota_de_compra(3, {{"BASE IMPONIBLE", 100}, {"IGV", 18}, {"IMPORTE TOTAL", 0},
                               {"OTROS", -118}}),                                     // 4
            nota_de_compra(4, con(positiva, {{"TIPO CP", 8}})),                        // 5
            nota_de_compra(5, con(positiva, {{"TIPO CP", 87}})),                       // 6
            nota_de_compra(6, {{"BASE IMPONIBLE", 0}, {"IGV", 0}, {"IMPORTE TOTAL", 0}}),  // 7
        },
        kPlantillaCompras, "Compras RCE");

    // One observation per note, not one per amount: rows 3 and 6 have three positive amounts and
    // only IMPORTE TOTAL is named. The base is named in row 4 because the total there gives no
    // sign.
    EXPECT_EQ(dichas(r), (std::vector<Dicha>{
                             {3, "IMPORTE TOTAL", "signo-nota", "revisar",
                              "La nota de crédito tiene IMPORTE TOTAL 118.00 en positivo: en los "
                              "registros de SUNAT una nota de crédito lleva sus montos en "
                              "negativo; escríbalos con signo menos"},
                             {4, "BASE IMPONIBLE", "signo-nota", "revisar",
                              "La nota de crédito tiene BASE IMPONIBLE 100.00 en positivo: en los "
                              "registros de SUNAT una nota de crédito lleva sus montos en "
                              "negativo; escríbalos con signo menos"},
                             {6, "IMPORTE TOTAL", "signo-nota", "revisar",
                              "La nota de crédito tiene IMPORTE TOTAL 118.00 en positivo: en los "
                              "registros de SUNAT una nota de crédito lleva sus montos en "
                              "negativo; escríbalos con signo menos"},
                         }));
}

TEST_F(Revisar, SignoNotaDeCreditoDelExterior) {
    // Type 97 is the credit note of this register. Row 2 has the same positive amounts under the
    // default type and passes, so it is the type that brings the rule in. Row 4 turns both the
    // acquisition value and the total, since turning one alone would leave the row at odds with
    // itself.
    const Revision r = revisar(
        {
            no_domiciliado(1),                                                       // 2
            no_domiciliado(2, {{"TIPO CP", 97}}),                                      // 3
            no_domiciliado(3, {{"TIPO CP", 97}, {"VALOR DE LAS ADQUISICIONES", -1000},
                               {"IMPORTE TOTAL", -1000}}),                             // 4
        },
        kPlantillaNoDomiciliados, "No domiciliados");

    EXPECT_EQ(dichas(r), (std::vector<Dicha>{
                             {3, "IMPORTE TOTAL", "signo-nota", "revisar",
                              "La nota de crédito tiene IMPORTE TOTAL 1000.00 en positivo: en los "
                              "registros de SUNAT una nota de crédito lleva sus montos en "
                              "negativo; escríbalos con signo menos"},
                         }));
}

// ---- tipo-documento and factura-sin-ruc ----

TEST_F(Revisar, TipoDocumentoSoloCodigosDeSunat) {
    // The parameters are Cell so that the type can be a text, a number or an empty cell. Receipts
    // are used because the rule that an invoice needs a RUC would otherwise add its own
    // observation to nearly every row.
    const auto boleta = [](int numero, Cell tipo, Cell documento) {
        return venta(numero, {{"TIPO CP", 3}, {"SERIE CP", "B001"}, {"TIPO DOC.", tipo},
                              {"NUMERO DOC.", documento}});
    };
    // "06" passes as 6, and "-" and "A" pass as they stand. Row 6 has "DNI" too, but with an empty
    // NUMERO DOC., and is not observed: the code is questioned only when there is a document to go
    // with it. Row 10 shows that a lower-case "g" is not accepted.
    const Revision r = revisar(
        {
            boleta(1, "DNI", "12345678"),                           // 2
            venta(2, {{"TIPO DOC.", "RUC"}}),                        // 3
            boleta(3, "-", "-"),                                     // 4
            boleta(4, "A", "123"),                                   // 5
            boleta(5, "DNI", Cell()),                                // 6
            venta(6, {{"TIPO DOC.", "06"}}),                         // 7
            boleta(7, 2, "12345678"),                                // 8
            boleta(8, "1", "12345678"),                              // 9
            boleta(9, "g", "X1"),                                    // 10
        },
        kPlantillaVentas, "Ventas RVIE");

    // Only the quoted type changes between rows. It appears as the sheet has it: "g" is not put in
    // capitals, and the number 2 comes out without decimals.
    const auto no_es_codigo = [](const char* tipo) {
        return "El tipo de documento " + std::string(tipo) +
               " no es un código de SUNAT: escriba el código, como 1 para DNI, 6 para RUC, 4 "
               "para carné de extranjería, 7 para pasaporte o 0 para otro documento";
    };
    // Row 3 is an invoice whose type is not 6, yet it has this single observation. A type that is
    // no code is reported as such and the invoice rule does not repeat it.
    EXPECT_EQ(dichas(r), (std::vector<Dicha>{
                             {2, "TIPO DOC.", "tipo-documento", "rechazo", no_es_codigo("DNI")},
                             {3, "TIPO DOC.", "tipo-documento", "rechazo", no_es_codigo("RUC")},
                             {8, "TIPO DOC.", "tipo-documento", "rechazo", no_es_codigo("2")},
                             {10, "TIPO DOC.", "tipo-documento", "rechazo", no_es_codigo("g")},
                         }));
}

// An export's customer abroad has no RUC; a receipt's need not have one.
TEST_F(Revisar, FacturaSinRucDelCliente) {
    // Rows 3 and 4 both have type 0; what sets row 3 apart is the 500 in VALOR FACTURADO EXP. with
    // base and IGV at 0, which makes it an export. Its total is 500 as well, so that the total
    // rule agrees. Row 6 has the same DNI as row 2 on a receipt.
    const Revision r = revisar(
        {
            venta(1, {{"TIPO DOC.", 1}, {"NUMERO DOC.", "12345678"}}),       // 2
            venta(2, {{"TIPO DOC.", 0}, {"NUMERO DOC.", "US-778"}, {"BASE IMP OP GRAV", 0},
                      {"IGV", 0}, {"VALOR FACTURADO EXP.", 500},
                      {"IMPORTE TOTAL CP", 500}}),                            // 3
            venta(3, {{"TIPO DOC.", 0}, {"NUMERO DOC.", "US-779"}}),           // 4
            venta(4, {{"TIPO DOC.", Cell()}}),                                 // 5
            venta(5, {{"TIPO CP", 3}, {"SERIE CP", "B001"}, {"TIPO DOC.", 1},
                      {"NUMERO DOC.", "12345678"}}),                           // 6
        },
        kPlantillaVentas, "Ventas RVIE");

    // An empty type has its own wording, "está vacío", in place of "es 1". Row 5 changes nothing
    // but the type, so whatever NUMERO DOC. holds does not excuse the empty cell.
    EXPECT_EQ(dichas(r), (std::vector<Dicha>{
                             {2, "TIPO DOC.", "factura-sin-ruc", "revisar",
                              "La factura (tipo 01) no tiene el RUC del cliente: TIPO DOC. es 1 "
                              "y en una factura es 6, con el RUC en NUMERO DOC.; si no tiene RUC, "
                              "el comprobante no puede ser una factura: revise TIPO CP"},
                             {4, "TIPO DOC.", "factura-sin-ruc", "revisar",
                              "La factura (tipo 01) no tiene el RUC del cliente: TIPO DOC. es 0 "
                              "y en una factura es 6, con el RUC en NUMERO DOC.; si no tiene RUC, "
                              "el comprobante no puede ser una factura: revise TIPO CP"},
                             {5, "TIPO DOC.", "factura-sin-ruc", "revisar",
                              "La factura (tipo 01) no tiene el RUC del cliente: TIPO DOC. está "
                              "vacío y en una factura es 6, con el RUC en NUMERO DOC.; si no "
                              "tiene RUC, el comprobante no puede ser una factura: revise TIPO CP"},
                         }));
}

TEST_F(Revisar, FacturaSinRucDelProveedor) {
    // The same rule seen from purchases: the message says "proveedor" where sales say "cliente".
    // Type 4 takes the document 001234567 without complaint, so the missing RUC is the only thing
    // observed; the plain first row confirms that a default purchase passes.
    const Revision r = revisar(
        {compra(1), compra(2, {{"TIPO DOC.", 4}, {"NUMERO DOC.", "001234567"}})},
        kPlantillaCompras, "Compras RCE");

    EXPECT_EQ(dichas(r), (std::vector<Dicha>{
                             {3, "TIPO DOC.", "factura-sin-ruc", "revisar",
                              "La factura (tipo 01) no tiene el RUC del proveedor: TIPO DOC. es 4 "
                              "y en una factura es 6, con el RUC en NUMERO DOC.; si no tiene RUC, "
                              "el comprobante no puede ser una factura: revise TIPO CP"},
                         }));
}

// ---- igv ----

// In sales the IGV is charged on the base and the ISC together.
TEST_F(Revisar, IgvDeVentasSobreBaseMasIsc) {
    // Row 2 is right: 18 % of 100 + 20 is 21.60, and the total is 141.60. Row 3 charges 18 % on
    // the base alone, 18.00, and its total of 138 agrees with that, so just the IGV rule speaks.
    // The suggestions come from the 120.00 as well: 21.60 at 18 % and 12.00 at 10 %. Row 4 has no
    // ISC and the base stands alone.
    const Revision r = revisar(
        {
            venta(1, {{"ISC", 20}, {"IGV", 21.6}, {"IMPORTE TOTAL CP", 141.6}}),  // 2
            venta(2, {{"ISC", 20}, {"IGV", 18}, {"IMPORTE TOTAL CP", 138}}),      // 3
            venta(3),                                                            // 4
        },
        kPlantillaVentas, "Ventas RVIE");

    EXPECT_EQ(dichas(r), (std::vector<Dicha>{
                             {3, "IGV", "igv", "revisar",
                              "El IGV 18.00 no corresponde a la base imponible 100.00 más el ISC "
                              "20.00 (120.00): con 18 % sería 21.60 y con 10 % sería 12.00"},
                         }));
}

// The reduced rate of small restaurants and hotels, by the document's month: 10 % up to
// December 2026, 14 % in 2027, none from 2028.
TEST_F(Revisar, IgvConLaTasaDelMesDeEmision) {
    // The IGV doubles as the voucher's number, so rows of one workbook must have different IGV
    // amounts or they would be duplicates. The total follows from the default base of 100, which
    // keeps the total rule quiet whatever the rate.
    const auto con_igv = [](double serie, double igv) {
        return venta(static_cast<int>(igv), {{"FECHA EMISION", fecha_excel(serie)},
                                             {"IGV", igv},
                                             {"IMPORTE TOTAL CP", 100 + igv}});
    };
    // Excel dates are day counts. 1 January 2026 is 46023, and 15 December comes 348 days later,
    // so 46371; the other two are 10/06/2027 and 15/01/2028.
    constexpr double k15122026 = 46371;
    constexpr double k10062027 = 46548;
    constexpr double k15012028 = 46767;

    // Each run is given the period of its document's month. Under the default one, 202603, these
    // documents would be dated after the period and rejected for that, which would hide what the
    // rate does. The RUC is passed only to reach the period argument.
    const Revision diciembre_2026 = revisar({con_igv(k15122026, 10)}, kPlantillaVentas,
                                            "Ventas RVIE", kRucValido, "202612");
    // An IGV of 10 on a base of 100 is still accepted in the last month of the 10 % rate.
    EXPECT_TRUE(diciembre_2026.observaciones.empty())
        << testing::PrintToString(dichas(diciembre_2026));

    // The rate changes with the year: 14 passes and the 10 that was right in December does not.
    // The message offers the rates of that month, so 14 % has taken the place of 10 %.
    const Revision junio_2027 = revisar({con_igv(k10062027, 14), con_igv(k10062027, 10)},
                                        kPlantillaVentas, "Ventas RVIE", kRucValido, "202706");
    EXPECT_EQ(dichas(junio_2027),
              (std::vector<Dicha>{
                  {3, "IGV", "igv", "revisar",
                   "El IGV 10.00 no corresponde a la base imponible 100.00: con 18 % sería "
                   "18.00 y con 14 % sería 14.00"},
              }));

    // With no reduced rate left, the message suggests 18 % alone instead of naming a second rate
    // of zero.
    const Revision enero_2028 = revisar({con_igv(k15012028, 10), con_igv(k15012028, 18)},
                                        kPlantillaVentas, "Ventas RVIE", kRucValido, "202801");
    EXPECT_EQ(dichas(enero_2028),
              (std::vector<Dicha>{
                  {2, "IGV", "igv", "revisar",
                   "El IGV 10.00 no corresponde a la base imponible 100.00: con 18 % sería 18.00"},
              }));
}

// A purchase of December 2026 recorded in January 2027 keeps its month's rate; a date that
// cannot tell the month leaves the run's.
TEST_F(Revisar, IgvConLaTasaDelPeriodoSinFechaValida) {
    constexpr double k15122026 = 46371;
    // The period is January 2027, when the reduced rate is 14 %. Row 2 has 10 and passes by its
    // date of December 2026. Rows 3 and 4 have the same unreadable date, so the period decides: 10
    // is observed and 14 is not. The "x" is what spoils the date; without it 31/12/2026 would be
    // read and both rows would be judged at 10 %.
    const Revision r = revisar(
        {
            compra(1, {{"FECHA EMISION", fecha_excel(k15122026)}, {"IGV", 10},
                       {"IMPORTE TOTAL", 110}}),                                   // 2
            compra(2, {{"FECHA EMISION", "31/12/2026 x"}, {"IGV", 10},
                       {"IMPORTE TOTAL", 110}}),                                   // 3
            compra(3, {{"FECHA EMISION", "31/12/2026 x"}, {"IGV", 14},
                       {"IMPORTE TOTAL", 114}}),                                   // 4
        },
        kPlantillaCompras, "Compras RCE", kRucValido, "202701");

    // The unreadable date is observed in its own right, and the IGV is checked all the same.
    // Within row 3 the date comes before the IGV, an order this comparison also fixes.
    EXPECT_EQ(dichas(r), (std::vector<Dicha>{
                             {3, "FECHA EMISION", "fecha-invalida", "rechazo",
                              "La fecha 31/12/2026 x no es válida: escríbala como fecha o como "
                              "dd/mm/aaaa"},
                             {3, "IGV", "igv", "revisar",
                              "El IGV 10.00 no corresponde a la base imponible 100.00: con 18 % "
                              "sería 18.00 y con 14 % sería 14.00"},
                             {4, "FECHA EMISION", "fecha-invalida", "rechazo",
                              "La fecha 31/12/2026 x no es válida: escríbala como fecha o como "
                              "dd/mm/aaaa"},
                         }));
}

// ---- moneda ----

// The sales register writes the currency as typed, blanks and all.
TEST_F(Revisar, MonedaConEspaciosEnVentas) {
    // Row 3 is row 2 without the trailing blank and passes, so the blank alone is what is
    // rejected. The blank in row 4 is in front, and PEN, which needs no rate, is held to the same
    // rule. Row 5 leaves MONEDA at its default of PEN and adds a rate.
    const Revision r = revisar(
        {
            venta(1, {{"MONEDA", "USD "}, {"TIPO CAMBIO", 3.745}}),  // 2
            venta(2, {{"MONEDA", "USD"}, {"TIPO CAMBIO", 3.745}}),   // 3
            venta(3, {{"MONEDA", " PEN"}}),                          // 4
            venta(4, {{"TIPO CAMBIO", 3.745}}),                      // 5
        },
        kPlantillaVentas, "Ventas RVIE");

    // The message prints the currency without its blanks, which is why it has to say in words that
    // they are there. They are a rejection, whereas a rate beside PEN is only to be looked at, as
    // either cell may be the wrong one.
    EXPECT_EQ(dichas(r), (std::vector<Dicha>{
                             {2, "MONEDA", "moneda", "rechazo",
                              "La moneda USD tiene espacios antes o después: el registro la "
                              "escribe con ellos y SUNAT no la reconoce; bórrelos"},
                             {4, "MONEDA", "moneda", "rechazo",
                              "La moneda PEN tiene espacios antes o después: el registro la "
                              "escribe con ellos y SUNAT no la reconoce; bórrelos"},
                             {5, "TIPO CAMBIO", "moneda", "revisar",
                              "La moneda es PEN pero hay un tipo de cambio 3.745: bórrelo o "
                              "corrija la moneda"},
                         }));
}

// Without a currency column a rate means dollars: a rate of 1 is most likely soles.
TEST_F(Revisar, TipoDeCambioUnoSinColumnaDeMoneda) {
    // One text serves both registers since it does not name the column, which is TIPO CAMBIO in
    // one and TIPO DE CAMBIO in the other. The rate is written with three decimals, so the number
    // 1 and the text "1.0" both appear as 1.000.
    const std::string mensaje =
        "El tipo de cambio es 1.000: con él, el registro anota el comprobante en dólares (USD). "
        "¿Está en soles? Entonces deje vacío el tipo de cambio";
    // 1.001 is the near edge: a rate close to 1 is left alone, and only 1 itself is questioned.
    // Row 5 shows that a rate typed as text is read by its value, and row 6 that a purchase
    // without a rate raises no question.
    const Revision compras = revisar(
        {
            compra(1, {{"TIPO CAMBIO", 1}}),      // 2
            compra(2, {{"TIPO CAMBIO", 3.745}}),  // 3
            compra(3, {{"TIPO CAMBIO", 1.001}}),  // 4
            compra(4, {{"TIPO CAMBIO", "1.0"}}),  // 5
            compra(5),                           // 6
        },
        kPlantillaCompras, "Compras RCE");
    EXPECT_EQ(dichas(compras), (std::vector<Dicha>{
                                   {2, "TIPO CAMBIO", "moneda", "revisar", mensaje},
                                   {5, "TIPO CAMBIO", "moneda", "revisar", mensaje},
                               }));

    // The same pair of rates under the other column name, so the rule must find the rate column of
    // each template by itself.
    const Revision no_domiciliados = revisar(
        {no_domiciliado(1, {{"TIPO DE CAMBIO", 1}}),
         no_domiciliado(2, {{"TIPO DE CAMBIO", 3.745}})},
        kPlantillaNoDomiciliados, "No domiciliados");
    EXPECT_EQ(dichas(no_domiciliados), (std::vector<Dicha>{
                                           {2, "TIPO DE CAMBIO", "moneda", "revisar", mensaje},
                                       }));
}

// ---- nota-otro-periodo ----

// A sales credit note of 05/03/2026 modifying an invoice of 20/02/2026, with its
// amounts negative and TIPO CP the text "07".
CeldasLibro nota_de_venta(int numero, const CeldasLibro& cambios = {}) {
    // Unlike the purchase note, the type is a text here, because the difference between "07" and 7
    // is what the tests below turn on. The amounts agree with each other, and an empty Cell() in
    // the changes clears a cell set here.
    return con(venta(numero, {{"TIPO CP", "07"},
                              {"BASE IMP OP GRAV", -100},
                              {"IGV", -18},
                              {"IMPORTE TOTAL CP", -118},
                              {"FECHA REF CP", fecha_excel(k20022026)},
                              {"TIPO REF CP", 1},
                              {"SERIE REF CP", "F001"},
                              {"NUMERO REF CP", 55}}),
               cambios);
}

// The Excel rows whose base the sales conversion writes as 0.00 although the sheet has one.
std::vector<std::size_t> anotadas_en_cero(const std::string& libro) {
    // Runs the real sales conversion over the workbook, so that the review can be held against
    // what the register would contain and not against a second copy of the rule. A conversion that
    // fails is reported with the warnings it gave.
    Hoja hoja = leer_hoja(libro, {"NUMERO DOC."});
    AvisosGrabados avisos;
    LineasTxt lineas;
    EXPECT_TRUE(generar_ventas(hoja, avisos, lineas)) << testing::PrintToString(avisos.llamadas);
    std::vector<std::size_t> filas;
    for (std::size_t i = 0; i < lineas.cantidad(); ++i) {
        const std::string_view linea = lineas.linea(i);
        std::size_t desde = 0;
        // Walks past fourteen separators, leaving desde at the start of field 15, the base. It
        // relies on every line having at least that many fields.
        for (int campo = 1; campo < 15; ++campo) desde = linea.find('|', desde) + 1;
        if (linea.substr(desde, linea.find('|', desde) - desde) == "0.00") filas.push_back(i + 2);
    }
    return filas;
}

// Keeps the order of the observations and repeats a row observed twice under the rule. The result
// can therefore be compared directly with the ascending rows of anotadas_en_cero.
std::vector<std::size_t> filas_de(const Revision& r, std::string_view regla) {
    std::vector<std::size_t> filas;
    for (const Observacion& o : r.observaciones) {
        if (o.regla == regla) filas.push_back(o.fila);
    }
    return filas;
}

// A text that is no code keeps the column's texts as typed, as the conversion reads them:
// only then is "07" the text the adjustment looks for.
TEST_F(Revisar, NotaDeCreditoQueElRegistroAnotaEnCero) {
    // Row 4 refers to 02/03/2026, the month of the note itself, and is left alone. Row 6 has the
    // number 7, which in a column kept as text is not "07", so it escapes too. The others are
    // noted at zero: row 3 for February, rows 5 and 7 for want of a usable reference date, and row
    // 8 because its own emission date cannot be read.
    const Revision r = revisar(
        {
            venta(1, {{"TIPO CP", "FACTURA"}}),                                     // 2
            nota_de_venta(2),                                                     // 3
            nota_de_venta(3, {{"FECHA REF CP", fecha_excel(k05032026 - 3)}}),       // 4
            nota_de_venta(4, {{"FECHA REF CP", Cell()}}),                          // 5
            nota_de_venta(5, {{"TIPO CP", 7}}),                                   // 6
            nota_de_venta(6, {{"FECHA REF CP", "30/02/2026"}}),                    // 7
            nota_de_venta(7, {{"FECHA EMISION", "05-03-2026"}}),                   // 8
        },
        kPlantillaVentas, "Ventas RVIE");

    // The ending is the same for the three reasons: another month, no valid reference date, no
    // valid emission date. Only the beginning of the message tells which one applied.
    const std::string en_cero =
        ": el registro la anota con la base imponible, el IGV y sus descuentos en 0.00; "
        "compárela con la propuesta de SUNAT";
    // A missing or unreadable date is observed twice, once as a bad cell and once for its effect
    // on the amounts. The two call for different action, so neither replaces the other.
    EXPECT_EQ(dichas(r),
              (std::vector<Dicha>{
                  // The text that keeps «07» a text is no code either: the field stays empty.
                  {2, "TIPO CP", "codigo-ilegible", "rechazo",
                   "El registro dejaría vacío TIPO CP: FACTURA no es un número entero; escriba el "
                   "código con dígitos"},
                  {3, "FECHA REF CP", "nota-otro-periodo", "revisar",
                   "La nota de crédito modifica un comprobante del 20/02/2026, de otro mes que su "
                   "emisión (05/03/2026)" + en_cero},
                  {5, "FECHA REF CP", "referencia", "rechazo",
                   "Falta FECHA REF CP: el comprobante de tipo 07 debe indicar la fecha, el tipo, "
                   "la serie y el número del comprobante que modifica"},
                  {5, "FECHA REF CP", "nota-otro-periodo", "revisar",
                   "La nota de crédito no tiene una FECHA REF CP válida" + en_cero},
                  {7, "FECHA REF CP", "fecha-invalida", "rechazo",
                   "La fecha 30/02/2026 no es válida: escríbala como fecha o como dd/mm/aaaa"},
                  {7, "FECHA REF CP", "nota-otro-periodo", "revisar",
                   "La nota de crédito no tiene una FECHA REF CP válida" + en_cero},
                  {8, "FECHA EMISION", "fecha-invalida", "rechazo",
                   "La fecha 05-03-2026 no es válida: escríbala como fecha o como dd/mm/aaaa"},
                  {8, "FECHA REF CP", "nota-otro-periodo", "revisar",
                   "La nota de crédito no tiene una fecha de emisión válida" + en_cero},
              }));
    // The review predicts the conversion, and this holds the two together: both must name rows 3,
    // 5, 7 and 8. If either changes its idea of when a note is zeroed, this fails even where the
    // messages are still right. It has to come after revisar, which leaves the workbook in dir_.
    EXPECT_EQ(filas_de(r, "nota-otro-periodo"),
              anotadas_en_cero(dir_.file("libro.xlsx").string()));
}

// A column of codes alone is read as numbers, "07" among them: the adjustment leaves the
// note as it is, and so does the review.
TEST_F(Revisar, NotaDeCreditoLeidaComoNumeroNoSeAnotaEnCero) {
    // The same notes without the "FACTURA" row. Row 3 refers to another month and row 4 to no
    // date, both of which were zeroed above, so the way the column is read is the only thing that
    // changed.
    const Revision r =
        revisar({venta(1), nota_de_venta(2), nota_de_venta(3, {{"FECHA REF CP", Cell()}})},
                kPlantillaVentas, "Ventas RVIE");

    // Looks at one rule instead of the whole review, because the empty FECHA REF CP of row 4 is
    // still observed as a missing reference.
    EXPECT_EQ(filas_de(r, "nota-otro-periodo"), std::vector<std::size_t>{});
    // The conversion is checked against an empty list of its own, so the two cannot pass by being
    // wrong in the same way.
    EXPECT_EQ(anotadas_en_cero(dir_.file("libro.xlsx").string()), std::vector<std::size_t>{});
}

}  // namespace
}  // namespace kestravo::test
