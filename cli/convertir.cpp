#include <array>
#include <optional>
#include <string>

#include "cli/argumentos.h"
#include "cli/avisos_consola.h"
#include "cli/comandos.h"
#include "cli/etiquetas.h"
#include "run/procesar.h"

namespace kestravo::cli {

int convertir(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    static constexpr std::array<std::string_view, 4> kOpciones = {"--registro", "--ruc",
                                                                  "--periodo", "--razon-social"};
    std::string motivo;
    const auto leidos = leer_argumentos(args, kOpciones, {}, motivo);
    if (!leidos) return uso_incorrecto(err, motivo);
    for (const std::string_view opcion : kOpciones) {
        if (!leidos->valor(opcion)) return uso_incorrecto(err, "falta " + std::string(opcion) + ".");
    }
    const auto& libros = leidos->posicionales;
    if (libros.size() != 1) {
        return uso_incorrecto(err, libros.empty() ? "falta el libro de Excel."
                                                  : "indique un solo libro de Excel.");
    }
    const std::string registro = *leidos->valor("--registro");
    const auto etiqueta = etiqueta_de(registro);
    if (!etiqueta) return uso_incorrecto(err, registro_desconocido(registro));
    const DatosProceso datos{libros.front(), *etiqueta, *leidos->valor("--ruc"),
                             *leidos->valor("--periodo"), *leidos->valor("--razon-social")};

    AvisosConsola avisos(out, err);
    try {
        const ResultadoProceso r = procesar(datos, avisos);
        if (!r.exito) return kFallo;
        out << "TXT: " << r.ruta_completa << "\nZIP: " << r.ruta_zip << std::endl;
        if (!r.ruta_revision.empty()) {
            out << "Revisión: " << r.observaciones << " observaciones (" << r.rechazos
                << " rechazos probables): " << r.ruta_revision << std::endl;
        }
        return kExito;
    } catch (const FalloValidacion& e) {
        avisos.error("Error Crítico", "Error en el proceso: " + std::string(e.what()));
        return kUsoIncorrecto;
    }
}

}  // namespace kestravo::cli
