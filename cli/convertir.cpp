/*
 * Runs a whole conversion from the command line: it gathers the job's data, has procesar do the
 * work and prints the paths of the files produced.
 */
#include <optional>
#include <string>

#include "cli/avisos_consola.h"
#include "cli/comandos.h"
#include "cli/datos_del_trabajo.h"
#include "run/procesar.h"

namespace kestravo::cli {

int convertir(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    // `true` makes the business name required. The reason and usage text are already on `err` when
    // nothing comes back.
    const auto datos = datos_del_trabajo(args, true, err);
    if (!datos) return kUsoIncorrecto;

    AvisosConsola avisos(out, err);
    try {
        const ResultadoProceso r = procesar(*datos, avisos);
        if (!r.exito) return kFallo;
        out << "TXT: " << r.ruta_completa << "\nZIP: " << r.ruta_zip << std::endl;
        // An empty path means there is no review to announce. Each count picks its own plural: "1
        // observación (0 rechazos probables)".
        if (!r.ruta_revision.empty()) {
            out << "Revisión: " << r.observaciones
                << (r.observaciones == 1 ? " observación (" : " observaciones (") << r.rechazos
                << (r.rechazos == 1 ? " rechazo probable): " : " rechazos probables): ")
                << r.ruta_revision << std::endl;
        }
        return kExito;
    } catch (const FalloValidacion& e) {
        avisos.error(TituloDeCaja::error_critico, "Error en el proceso: " + std::string(e.what()));
        return kUsoIncorrecto;
    }
}

}  // namespace kestravo::cli
