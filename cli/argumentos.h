#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kestravo::cli {

// A command line split into options with their values and positional arguments.
struct Argumentos {
    std::map<std::string, std::vector<std::string>, std::less<>> opciones;
    std::vector<std::string> posicionales;

    // The option's single value; nullopt when absent.
    std::optional<std::string> valor(std::string_view opcion) const;
};

// Splits `args`. Every option takes one value and is one of `opciones`; "--" ends the
// options. On a wrong command line, `motivo` gets the reason and the result is nullopt.
// Options named in `repetibles` may appear more than once.
std::optional<Argumentos> leer_argumentos(const std::vector<std::string_view>& args,
                                          std::span<const std::string_view> opciones,
                                          std::span<const std::string_view> repetibles,
                                          std::string& motivo);

}  // namespace kestravo::cli
