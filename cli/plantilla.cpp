/*
 * Generates a template file for the register named by --registro. Arguments are checked in stages,
 * each returning through `uso_incorrecto` with its own message, so `escribir_plantilla` runs only
 * once the option, the single output path and the register's label have all passed. A `Fallo` it
 * throws becomes a message on `err` and the exit code kFallo.
 */
#include <array>
#include <optional>
#include <string>

#include "cli/argumentos.h"
#include "cli/comandos.h"
#include "cli/etiquetas.h"
#include "run/escribir_plantilla.h"
#include "sheet/base/fallo.h"

namespace kestravo::cli {

int plantilla(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    static constexpr std::array<std::string_view, 1> kOpciones = {"--registro"};
    std::string motivo;
    const auto leidos = leer_argumentos(args, kOpciones, {}, motivo);
    if (!leidos) return uso_incorrecto(err, motivo);
    const auto registro = leidos->valor("--registro");
    if (!registro) return uso_incorrecto(err, "falta --registro.");
    const auto& salidas = leidos->posicionales;
    if (salidas.size() != 1) {
        return uso_incorrecto(err, salidas.empty() ? "falta el archivo de salida."
                                                   : "indique un solo archivo de salida.");
    }
    // A missing --registro has already returned, so the dereference holds; a value with no label
    // leaves `opcion` empty.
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
