#pragma once

#include <string>

namespace kestravo::plataforma {

// The system's reason for a Windows error code (GetLastError), in Spanish for the cases a
// user meets when writing next to a workbook, else in the system's own words.
std::string describir_error_windows(unsigned long codigo);

}  // namespace kestravo::plataforma
