#pragma once

#include <optional>
#include <ostream>
#include <string_view>
#include <vector>

#include "run/datos_proceso.h"

namespace kestravo::cli {

// A job's inputs from `--registro ETIQUETA --ruc RUC --periodo AAAAMM [--razon-social TEXTO]
// LIBRO`, the business name required when `con_razon_social`. On a wrong command line the
// usage text goes to `err` and nothing is given (the exit status is kUsoIncorrecto).
std::optional<DatosProceso> datos_del_trabajo(const std::vector<std::string_view>& args,
                                              bool con_razon_social, std::ostream& err);

}  // namespace kestravo::cli
