// The matching of the workbook's documents with SUNAT's proposal: the CAR as SUNAT builds
// it, and one small pair of sides per kind of finding, with the tolerances on both sides
// of their edge.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "conciliacion/car.h"
#include "conciliacion/conciliar.h"

namespace kestravo::test {
namespace {

// The first four texts go to codigo_car as they stand, before any padding or cutting; car is the
// expected result of 27 characters: 11 of issuer, 2 of type, 4 of series and 10 of number.
struct CasoCar {
    const char* nombre;
    const char* emisor;
    const char* tipo;
    const char* serie;
    const char* numero;
    const char* car;
};

class Car : public testing::TestWithParam<CasoCar> {};

TEST_P(Car, ComoLoArmaSunat) {
    const CasoCar& c = GetParam();
    EXPECT_EQ(codigo_car(c.emisor, c.tipo, c.serie, c.numero), c.car);
}

// Short parts are filled with zeros on the left: "10456" gives 00000010456 and "7" gives
// 0000000007. Long parts lose characters on the left: "FF001" gives F001 and "1234567890123" gives
// 4567890123. Four empty parts give 27 zeros, not an error.
INSTANTIATE_TEST_SUITE_P(
    Casos, Car,
    testing::Values(CasoCar{"Ejemplo", "20000000003", "01", "E001", "146", "2000000000301E0010000000146"},
                    CasoCar{"CerosALaIzquierda", "10456", "1", "1", "7", "000000104560100010000000007"},
                    CasoCar{"CortaLaIzquierdaSobrante", "0020000000003", "001", "FF001",
                            "1234567890123", "2000000000301F0014567890123"},
                    CasoCar{"Vacios", "", "", "", "", "000000000000000000000000000"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

// The second argument is the counterpart's RUC and the third the taxpayer's own, which is the
// issuer for the types of the first list.
TEST(EmisorDeCompra, ElContribuyenteEnSusPropiasDeclaraciones) {
    for (const char* tipo : {"46", "50", "51", "52", "53", "54"}) {
        EXPECT_EQ(emisor_de_compra(tipo, "20987654326", "20123456786"), "20123456786") << tipo;
    }
    // 49 and 55 lie just outside the run from 50 to 54, and "5" shows that a type is not matched
    // by its first digit.
    for (const char* tipo : {"01", "03", "07", "49", "55", "5"}) {
        EXPECT_EQ(emisor_de_compra(tipo, "20987654326", "20123456786"), "20987654326") << tipo;
    }
}

// Amounts are in cents (11800 is 118.00) and rates in thousandths, with 0 for no rate. Two
// documents made with the same CAR match in full, so a test changes only the fields it is about.
// Passing another total leaves base and igv as they are.
Documento documento(std::string_view car, std::int64_t total = 11800) {
    return Documento{.car = car, .car_sunat = {}, .tipo_cp = "01", .serie = "F001", .numero = "1",
                     .fecha_emision = "05/03/2026", .moneda = "PEN", .tipo_cambio = 0,
                     .base = 10000, .igv = 1800, .total = total, .anulado = false,
                     .en_cero_por_ajuste = false, .fila = 0, .archivo = {}, .linea = 0};
}

using Visto = std::tuple<std::string, std::string, std::string, std::string, std::string>;

// Flattens the findings into tuples that compare and print easily, in the order conciliar gives
// them. The document comes from the workbook when the finding has one there, and otherwise from
// the proposal; a finding must have one of the two, since d is read without a check.
std::vector<Visto> vistos(const Conciliacion& c) {
    std::vector<Visto> v;
    for (const Hallazgo& h : c.hallazgos) {
        const Documento* d = h.libro ? h.libro : h.propuesta;
        v.emplace_back(std::string(nombre_clase(h.clase)), std::string(d->car),
                       std::string(h.campo), h.valor_libro, h.valor_propuesta);
    }
    return v;
}

TEST(Conciliar, CadaClaseEnSuOrden) {
    std::vector<Documento> libro = {documento("A0001"), documento("A0002"), documento("A0003"),
                                    documento("A0001"), documento("A0004"), documento("A0005")};
    // Rows start at 2, below the headers, so the two A0001 at positions 0 and 3 are rows 2 and 5
    // in the message checked below. The proposal's lines are numbered the same way.
    for (std::size_t i = 0; i < libro.size(); ++i) libro[i].fila = i + 2;
    libro[2].igv = 1950;  // more than 1.00 off
    // Exactly 1.00 more than the proposal's 118.00, which is still within the tolerance.
    libro[4].total = 11900;
    std::vector<Documento> propuesta = {documento("A0009"), documento("A0003"), documento("A0002"),
                                        documento("A0004"), documento("A0005"), documento("A0009")};
    for (std::size_t i = 0; i < propuesta.size(); ++i) {
        propuesta[i].archivo = "propuesta.txt";
        propuesta[i].linea = i + 2;
    }
    // This is A0005, whose total in the workbook is set to 0 just below. That zero is enough for
    // the two to agree: the workbook's base and igv keep their amounts and give no finding.
    propuesta[4].anulado = true;
    libro[5].total = 0;  // voided on both sides: nothing to say
    propuesta[3].total = 11800;

    const Conciliacion c = conciliar(libro, propuesta, RegistroConciliado::compras);

    // Findings on the workbook's side come first, in its own order, and then those of the
    // proposal. A repeated document gives one finding at its first place, here for having no
    // partner, and a "duplicado" at its second.
    EXPECT_EQ(vistos(c), (std::vector<Visto>{
                             {"solo-en-libro", "A0001", "", "", ""},
                             {"diferencia", "A0003", "igv", "19.50", "18.00"},
                             {"duplicado", "A0001", "", "", ""},
                             {"solo-en-propuesta", "A0009", "", "", ""},
                             {"duplicado", "A0009", "", "", ""},
                         }));
    // A0002, A0004 (1.00 off is within), A0005; not A0001, twice in the workbook, nor A0009.
    EXPECT_EQ(c.coinciden, 3u);
    EXPECT_EQ(c.hallazgos[2].mensaje,
              "El comprobante aparece dos veces en el libro, en las filas 2 y 5: quite la "
              "repetida o corrija su número");
    EXPECT_EQ(c.hallazgos[4].mensaje,
              "El comprobante aparece dos veces en la propuesta de SUNAT: propuesta.txt línea 2 "
              "y propuesta.txt línea 7");
    EXPECT_EQ(c.hallazgos[3].mensaje,
              "SUNAT tiene este comprobante y el libro no: si el registro reemplaza la "
              "propuesta, se pierde su crédito fiscal");
}

// Each compared field on both sides of its edge.
TEST(Conciliar, ToleranciasYCampos) {
    // Compares one document with one and returns the names of the fields that differ. A finding
    // without a field gives its class instead, so an unexpected one would show in the list too.
    // The names are copied into strings, as the two vectors end with the call.
    const auto una = [](Documento l, Documento p) {
        const std::vector<Documento> a{l}, b{p};
        const Conciliacion c = conciliar(a, b, RegistroConciliado::ventas);
        std::vector<std::string> campos;
        for (const Hallazgo& h : c.hallazgos) campos.emplace_back(h.campo.empty() ? nombre_clase(h.clase) : h.campo);
        return campos;
    };
    const Documento base = documento("X");
    using Campos = std::vector<std::string>;
    Documento d = base;
    // 100 cents off is accepted and 101 is not: the edge itself belongs to the tolerance.
    d.total = base.total + 100;
    EXPECT_EQ(una(d, base), Campos{});
    d.total = base.total + 101;
    EXPECT_EQ(una(d, base), Campos{"total"});
    d = base;
    // One amount is below and the other above, so the tolerance is seen to work in both
    // directions. base and igv are judged separately, and the untouched total adds nothing.
    d.base = base.base - 101;
    d.igv = base.igv + 101;
    EXPECT_EQ(una(d, base), (Campos{"base", "igv"}));
    d = base;
    // One day off is already a finding. The currency and the rate are set alike on both sides, so
    // the date is the only difference until the rate changes below.
    d.fecha_emision = "06/03/2026";
    d.moneda = "USD";
    d.tipo_cambio = 3745;
    Documento p = base;
    p.moneda = "USD";
    p.tipo_cambio = 3745;
    EXPECT_EQ(una(d, p), Campos{"fecha_emision"});
    // 3.745 against 3.746: a rate has no tolerance, unlike the amounts.
    p.tipo_cambio = 3746;
    EXPECT_EQ(una(d, p), (Campos{"fecha_emision", "tipo_cambio"}));
    // An empty rate in soles is 1.000.
    d = base;
    p = base;
    p.tipo_cambio = 1000;
    EXPECT_EQ(una(d, p), Campos{});
    p.moneda = "USD";
    // Only the currency is reported: the workbook's empty rate in soles counts as 1.000, which
    // equals the 1000 of the proposal.
    EXPECT_EQ(una(d, p), (Campos{"moneda"}));
    // Voided by SUNAT: one finding, whatever the amounts say.
    p = base;
    p.anulado = true;
    p.total = 0;
    // The totals are 118.00 apart, yet no "total" is listed beside "anulado". Here the workbook's
    // total is not 0, unlike that of A0005 in the test of the classes.
    EXPECT_EQ(una(base, p), Campos{"anulado"});
}

// A document repeated on either side has a finding even where its first place matches.
TEST(Conciliar, UnRepetidoNoCoincide) {
    const std::vector<Documento> una{documento("D")}, dos{documento("D"), documento("D")};
    EXPECT_EQ(conciliar(dos, una, RegistroConciliado::ventas).coinciden, 0u);
    EXPECT_EQ(conciliar(una, dos, RegistroConciliado::ventas).coinciden, 0u);
    EXPECT_EQ(conciliar(una, una, RegistroConciliado::ventas).coinciden, 1u);
}

// The flag changes the wording, not the result: base and igv still differ, by 100.00 and 18.00,
// and give the two findings. The totals are equal and give none.
TEST(Conciliar, NotaEnCeroPorElAjusteLoDice) {
    Documento l = documento("N");
    l.tipo_cp = "07";
    l.base = 0;
    l.igv = 0;
    l.en_cero_por_ajuste = true;
    Documento p = documento("N");
    p.tipo_cp = "07";
    const std::vector<Documento> a{l}, b{p};
    const Conciliacion c = conciliar(a, b, RegistroConciliado::ventas);
    // Must stop the test when the count is wrong, as the next check reads the first finding.
    ASSERT_EQ(c.hallazgos.size(), 2u);
    EXPECT_EQ(c.hallazgos[0].mensaje,
              "La base imponible difiere: 0.00 en el libro (el libro la anota en 0.00 porque es "
              "una nota de crédito que modifica un comprobante de otro mes) y 100.00 en la "
              "propuesta de SUNAT");
}

// Totals in soles per TIPO CP on each side: a foreign amount at its rate, rounded.
TEST(Conciliar, TotalesPorLado) {
    Documento usd = documento("U");
    usd.moneda = "USD";
    usd.tipo_cambio = 3745;
    Documento boleta = documento("B");
    boleta.tipo_cp = "03";
    const std::vector<Documento> libro{usd, boleta};
    const Conciliacion c = conciliar(libro, {}, RegistroConciliado::ventas);
    // One entry for type 01, one for type 03 and the TOTAL after them.
    ASSERT_EQ(c.libro.size(), 3u);
    EXPECT_EQ(c.libro[0].tipo_cp, "01");
    EXPECT_EQ(c.libro[0].total, 44191);  // 118.00 × 3.745 = 441.91
    EXPECT_EQ(c.libro[1].tipo_cp, "03");
    EXPECT_EQ(c.libro[2].tipo_cp, "TOTAL");
    EXPECT_EQ(c.libro[2].documentos, 2u);
    // 100.00 at 3.745 is 374.50, and the receipt in soles adds its 100.00 as it is, although its
    // rate is 0.
    EXPECT_EQ(c.libro[2].base, 37450 + 10000);
    // An empty side still gets one entry, with no documents, so a reader of the totals finds a
    // last entry on both sides.
    EXPECT_TRUE(c.propuesta.size() == 1 && c.propuesta[0].documentos == 0);
}

// A rate that is not there shows empty, and the message says so; only soles count an empty
// rate as 1.000.
TEST(Conciliar, TipoDeCambioVacioEnOtraMoneda) {
    // The rates are in thousandths and 0 stands for an empty one; the two texts are what the
    // finding must show for each side.
    struct Caso {
        const char* moneda;
        std::int32_t libro, propuesta;
        const char* valor_libro;
        const char* valor_propuesta;
        const char* mensaje;  // nullptr: no finding
    };
    // Two empty rates agree in dollars too. In soles an empty rate agrees with 1000 but not with
    // 3745, and the finding then shows it as "1.000" and not as empty.
    const Caso casos[] = {
        {"USD", 3745, 0, "3.745", "",
         "El tipo de cambio difiere: 3.745 en el libro y ninguno en la propuesta de SUNAT"},
        {"USD", 0, 3745, "", "3.745",
         "El tipo de cambio difiere: ninguno en el libro y 3.745 en la propuesta de SUNAT"},
        {"USD", 0, 0, "", "", nullptr},
        {"PEN", 0, 1000, "", "", nullptr},
        {"PEN", 0, 3745, "1.000", "3.745",
         "El tipo de cambio difiere: 1.000 en el libro y 3.745 en la propuesta de SUNAT"},
    };
    for (const Caso& caso : casos) {
        // The checks sit in a loop, so a failing line alone would not tell the case; this adds its
        // currency and both rates to the failure.
        SCOPED_TRACE(std::string(caso.moneda) + " " + std::to_string(caso.libro) + " " + std::to_string(caso.propuesta));
        Documento l = documento("T");
        Documento p = documento("T");
        // The same currency on both sides leaves the rate as the only field that can differ.
        l.moneda = p.moneda = caso.moneda;
        l.tipo_cambio = caso.libro;
        p.tipo_cambio = caso.propuesta;
        const std::vector<Documento> a{l}, b{p};
        const Conciliacion c = conciliar(a, b, RegistroConciliado::compras);
        // Such a case has no message to compare and no first finding to read, so it must leave the
        // loop body here.
        if (caso.mensaje == nullptr) {
            EXPECT_TRUE(c.hallazgos.empty());
            continue;
        }
        // A wrong count ends the whole test, not just this case, so the cases after it are not
        // run.
        ASSERT_EQ(c.hallazgos.size(), 1u);
        EXPECT_EQ(c.hallazgos[0].campo, "tipo_cambio");
        EXPECT_EQ(c.hallazgos[0].valor_libro, caso.valor_libro);
        EXPECT_EQ(c.hallazgos[0].valor_propuesta, caso.valor_propuesta);
        EXPECT_EQ(c.hallazgos[0].mensaje, caso.mensaje);
    }
}

}  // namespace
}  // namespace kestravo::test
