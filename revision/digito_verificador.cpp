/*
 * Weighs the first ten digits and turns the remainder into one digit; whatever follows the tenth
 * character is ignored.
 */
#include "revision/digito_verificador.h"

#include <array>

namespace kestravo {

std::optional<int> digito_verificador_ruc(std::string_view ruc) {
    constexpr std::array<int, 10> kPesos = {5, 4, 3, 2, 7, 6, 5, 4, 3, 2};
    if (ruc.size() < kPesos.size()) return std::nullopt;
    int suma = 0;
    for (std::size_t i = 0; i < kPesos.size(); ++i) {
        if (ruc[i] < '0' || ruc[i] > '9') return std::nullopt;
        suma += (ruc[i] - '0') * kPesos[i];
    }
    // Runs from 1 to 11: a sum of 45 gives 10, returned as 0, and 44 gives 11, returned as 1.
    const int digito = 11 - suma % 11;
    return digito == 10 ? 0 : digito == 11 ? 1 : digito;
}

}  // namespace kestravo
