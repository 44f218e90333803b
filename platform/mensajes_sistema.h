#pragma once

#include <string>

namespace kestravo {

// The system's reason for an errno value, in Spanish for the common cases.
std::string describir_errno(int codigo);

}  // namespace kestravo
