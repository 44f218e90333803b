#pragma once

#include <optional>
#include <string_view>

namespace kestravo {

// The check digit a RUC must end with, from its first ten digits (modulo 11 with weights
// 5,4,3,2,7,6,5,4,3,2); nothing when `ruc` does not start with ten ASCII digits.
std::optional<int> digito_verificador_ruc(std::string_view ruc);

}  // namespace kestravo
