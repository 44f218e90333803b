#pragma once

#include <array>
#include <chrono>
#include <string_view>

namespace kestravo {

// A rate a document's IGV may be charged at (the IPM included: what the document charges
// on its taxed base), and the months of emission it is in force for.
struct TasaIgv {
    double tasa;
    std::string_view porcentaje;  // as the messages name it
    std::chrono::year_month desde;
    std::chrono::year_month hasta;

    constexpr bool rige_en(std::chrono::year_month mes) const {
        return desde <= mes && mes <= hasta;
    }
};

// One line per rate and the law's months: a change of law is a change of one line.
inline constexpr std::array<TasaIgv, 3> kTasasIgv = {{
    // 16 % IGV and 2 % IPM.
    {.tasa = 0.18,
     .porcentaje = "18 %",
     .desde = std::chrono::year::min() / std::chrono::January,
     .hasta = std::chrono::year::max() / std::chrono::December},
    // Small restaurants and hotels (Ley 31556 and its extension): 8 % IGV and 2 % IPM, then
    // 14 % for 2027, and the general rate alone from 2028.
    {.tasa = 0.10,
     .porcentaje = "10 %",
     .desde = std::chrono::year{2022} / std::chrono::September,
     .hasta = std::chrono::year{2026} / std::chrono::December},
    {.tasa = 0.14,
     .porcentaje = "14 %",
     .desde = std::chrono::year{2027} / std::chrono::January,
     .hasta = std::chrono::year{2027} / std::chrono::December},
}};

}  // namespace kestravo
