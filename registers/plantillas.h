#pragma once

#include <span>
#include <string_view>

namespace kestravo {

// The column headers of a register kind's blank template, in order; empty for an
// unknown label. Every column the kind's conversion reads is among them, spelled the
// same, except the ones a run stamps on every row itself.
std::span<const std::string_view> plantillas(std::string_view opcion);

}  // namespace kestravo
