/*
 * Splits a command line in one pass from left to right, stopping at the first mistake, and offers
 * the lookup that commands use on the result. Only the form is checked here: which options are
 * required, how many positionals are allowed and what the values mean is left to each command.
 */
#include "cli/argumentos.h"

#include <algorithm>

namespace kestravo::cli {

namespace {

bool contiene(std::span<const std::string_view> lista, std::string_view s) {
    return std::find(lista.begin(), lista.end(), s) != lista.end();
}

}  // namespace

// Gives the first value only; for a repeatable option, read `opciones` directly. An option given
// with an empty text counts as present.
std::optional<std::string> Argumentos::valor(std::string_view opcion) const {
    const auto it = opciones.find(opcion);
    if (it == opciones.end() || it->second.empty()) return std::nullopt;
    return it->second.front();
}

std::optional<Argumentos> leer_argumentos(const std::vector<std::string_view>& args,
                                          std::span<const std::string_view> opciones,
                                          std::span<const std::string_view> repetibles,
                                          std::string& motivo) {
    Argumentos leidos;
    bool solo_posicionales = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // An empty argument or a lone "-" is positional. After "--", so is a name such as
        // "-libro.xlsx".
        if (solo_posicionales || a.size() < 2 || a.front() != '-') {
            leidos.posicionales.emplace_back(a);
        } else if (a == "--") {
            solo_posicionales = true;
        } else if (!contiene(opciones, a)) {
            motivo = "opción desconocida '" + std::string(a) + "'.";
            return std::nullopt;
        } else if (i + 1 >= args.size()) {
            motivo = "falta el valor de " + std::string(a) + ".";
            return std::nullopt;
        } else {
            auto& valores = leidos.opciones[std::string(a)];
            if (!valores.empty() && !contiene(repetibles, a)) {
                motivo = std::string(a) + " aparece más de una vez.";
                return std::nullopt;
            }
            // The next argument is taken whatever it looks like: in "--ruc --periodo", the value
            // of --ruc is "--periodo".
            valores.emplace_back(args[++i]);
        }
    }
    return leidos;
}

}  // namespace kestravo::cli
