#include <optional>
#include <string>

#include "cli/comandos.h"
#include "cli/etiquetas.h"
#include "run/escribir_plantilla.h"
#include "sheet/fallo.h"

namespace kestravo::cli {

int plantilla(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    std::optional<std::string> registro;
    std::vector<std::string> salidas;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--registro") {
            if (i + 1 >= args.size()) return uso_incorrecto(err, "falta el valor de --registro.");
            if (registro) return uso_incorrecto(err, "--registro aparece más de una vez.");
            registro = std::string(args[++i]);
        } else if (args[i].size() > 1 && args[i].front() == '-' && args[i] != "--") {
            return uso_incorrecto(err, "opción desconocida '" + std::string(args[i]) + "'.");
        } else {
            if (args[i] == "--" && i + 1 < args.size()) ++i;
            salidas.emplace_back(args[i]);
        }
    }
    if (!registro) return uso_incorrecto(err, "falta --registro.");
    if (salidas.size() != 1) {
        return uso_incorrecto(err, salidas.empty() ? "falta el archivo de salida."
                                                   : "indique un solo archivo de salida.");
    }
    const auto opcion = etiqueta_de(*registro);
    if (!opcion) return uso_incorrecto(err, registro_desconocido(*registro));
    try {
        escribir_plantilla(*opcion, salidas.front());
    } catch (const Fallo& f) {
        err << "Error: No se pudo generar la plantilla: " << f.descripcion() << std::endl;
        return kFallo;
    }
    out << "Plantilla de " << *opcion << " generada correctamente." << std::endl;
    return kExito;
}

}  // namespace kestravo::cli
