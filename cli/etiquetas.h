#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kestravo::cli {

// The register-kind label named on the command line: the label itself or its short
// alias (compras, no-domiciliados, ventas).
std::optional<std::string> etiqueta_de(std::string_view registro);

// The usage reason for a register name that is neither.
std::string registro_desconocido(std::string_view registro);

}  // namespace kestravo::cli
