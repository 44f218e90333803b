/*
 * Turns the arguments of a command that works on one workbook into the job's data, checking in
 * turn the form, the required options, the number of workbooks and the register name. The first
 * mistake is reported and ends the check.
 */
#include "cli/datos_del_trabajo.h"

#include <array>
#include <string>

#include "cli/argumentos.h"
#include "cli/comandos.h"
#include "cli/etiquetas.h"

namespace kestravo::cli {

std::optional<DatosProceso> datos_del_trabajo(const std::vector<std::string_view>& args,
                                              bool con_razon_social, std::ostream& err) {
    // --razon-social must stay last: the check below leaves it out by shortening the count from 4
    // to 3.
    static constexpr std::array<std::string_view, 4> kOpciones = {"--registro", "--ruc",
                                                                  "--periodo", "--razon-social"};
    std::string motivo;
    const auto leidos = leer_argumentos(args, kOpciones, {}, motivo);
    if (!leidos) {
        uso_incorrecto(err, motivo);
        return std::nullopt;
    }
    const std::size_t requeridas = con_razon_social ? kOpciones.size() : kOpciones.size() - 1;
    for (std::size_t i = 0; i < requeridas; ++i) {
        // Tests presence only; an empty text given as a value passes.
        if (!leidos->valor(kOpciones[i])) {
            uso_incorrecto(err, "falta " + std::string(kOpciones[i]) + ".");
            return std::nullopt;
        }
    }
    const auto& libros = leidos->posicionales;
    if (libros.size() != 1) {
        uso_incorrecto(err, libros.empty() ? "falta el libro de Excel."
                                           : "indique un solo libro de Excel.");
        return std::nullopt;
    }
    const std::string registro = *leidos->valor("--registro");
    const auto etiqueta = etiqueta_de(registro);
    if (!etiqueta) {
        uso_incorrecto(err, registro_desconocido(registro));
        return std::nullopt;
    }
    // The three dereferenced values exist because the loop above has checked them; only the
    // business name may be absent, and then it is empty.
    return DatosProceso{libros.front(), *etiqueta, *leidos->valor("--ruc"),
                        *leidos->valor("--periodo"),
                        leidos->valor("--razon-social").value_or("")};
}

}  // namespace kestravo::cli
