#include "revision/codigos_por_fila.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestravo {
namespace {

// Parts worked out apart, each with codes of its own and in its own first-seen order,
// read back row by row as one sheet.
TEST(CodigosPorFila, LasPartesUnidasDanElCodigoDeCadaFila) {
    const std::vector<std::vector<std::string>> partes = {
        {"01", "01", "", "03", "01", "FACTURA ELECTRONICA", "03"},
        {},
        {"07", "03", "03", "", "01", "08", "FACTURA ELECTRONICA"},
        {"08"},
    };
    CodigosPorFila codigos;
    std::vector<std::string> esperados;
    for (const auto& parte : partes) {
        CodigosPorFila::Parte p;
        for (const std::string& c : parte) p.agregar(c);
        codigos.unir(std::move(p));
        esperados.insert(esperados.end(), parte.begin(), parte.end());
    }
    ASSERT_EQ(codigos.size(), esperados.size());
    for (std::size_t f = 0; f < esperados.size(); ++f) EXPECT_EQ(codigos[f], esperados[f]) << "fila " << f;
}

}  // namespace
}  // namespace kestravo
