#pragma once

#include <string_view>

namespace kestravo {

// 11 ASCII digits beginning with "10", "20", "15" or "17".
bool validar_ruc(std::string_view ruc);

// 6 ASCII digits AAAAMM with a year from 2020 to 2030 and a month from 1 to 12.
bool validar_periodo(std::string_view periodo);

}  // namespace kestravo
