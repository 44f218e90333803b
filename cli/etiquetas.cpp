/*
 * Translates the register names accepted on the command line into the labels the rest of the
 * program uses, and words the complaint for other names.
 */
#include "cli/etiquetas.h"

#include <array>

namespace kestravo::cli {

std::optional<std::string> etiqueta_de(std::string_view registro) {
    struct Alias {
        std::string_view alias;
        std::string_view etiqueta;
    };
    // The full labels map to themselves, so one exact search serves both forms; "Compras" matches
    // neither and gives nullopt.
    static constexpr std::array<Alias, 6> kAlias = {{
        {"Compras RCE", "Compras RCE"},
        {"No domiciliados", "No domiciliados"},
        {"Ventas RVIE", "Ventas RVIE"},
        {"compras", "Compras RCE"},
        {"no-domiciliados", "No domiciliados"},
        {"ventas", "Ventas RVIE"},
    }};
    for (const Alias& a : kAlias) {
        if (a.alias == registro) return std::string(a.etiqueta);
    }
    return std::nullopt;
}

std::string registro_desconocido(std::string_view registro) {
    return "registro desconocido '" + std::string(registro) +
           "'; use \"Compras RCE\", \"No domiciliados\" o \"Ventas RVIE\".";
}

}  // namespace kestravo::cli
