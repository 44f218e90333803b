/*
 * Prints what the reader gets from a workbook's first sheet as JSON lines: one object with the
 * column names and the row count, then one array per row. The sheet is read completely before
 * anything is printed, so a reading failure leaves standard output empty.
 */
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/argumentos.h"
#include "cli/comandos.h"
#include "cli/json.h"
#include "platform/rutas.h"
#include "sheet/base/fallo.h"
#include "sheet/leer_hoja.h"
#include "sheet/renderizado.h"

namespace kestravo::cli {

namespace {

std::string_view nombre_tipo(ValorCelda::Tipo tipo) {
    switch (tipo) {
        case ValorCelda::Tipo::texto: return "texto";
        case ValorCelda::Tipo::entero: return "entero";
        case ValorCelda::Tipo::real: return "real";
        case ValorCelda::Tipo::fecha: return "fecha";
        case ValorCelda::Tipo::booleano: return "booleano";
        case ValorCelda::Tipo::vacio: break;
    }
    return "vacio";
}

// Each cell is null or a pair of type and text, as in [["entero", "5"], null], so a number and a
// text that look alike can be told apart.
void escribir_hoja(std::ostream& out, const Hoja& hoja) {
    out << "{\"columnas\": [";
    for (std::size_t c = 0; c < hoja.num_columnas(); ++c) {
        if (c > 0) out << ", ";
        escribir_json(out, hoja.columnas()[c]);
    }
    out << "], \"filas\": " << hoja.num_filas() << "}\n";
    std::string texto;
    for (std::size_t f = 0; f < hoja.num_filas(); ++f) {
        out << '[';
        for (std::size_t c = 0; c < hoja.num_columnas(); ++c) {
            if (c > 0) out << ", ";
            const ValorCelda v = hoja.celda(f, c);
            if (v.es_vacio()) {
                out << "null";
                continue;
            }
            // agregar_texto_celda adds to the end of the string, so the previous cell's text has
            // to go first.
            texto.clear();
            agregar_texto_celda(texto, v);
            out << "[\"" << nombre_tipo(v.tipo()) << "\", ";
            escribir_json(out, texto);
            out << ']';
        }
        out << "]\n";
    }
}

}  // namespace

int inspeccionar(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    static constexpr std::array<std::string_view, 1> kOpciones = {"--texto"};
    std::string motivo;
    // The same list serves as the allowed and the repeatable options, since --texto may be given
    // once per column.
    const auto leidos = leer_argumentos(args, kOpciones, kOpciones, motivo);
    if (!leidos) return uso_incorrecto(err, motivo);
    // Reads the map itself because `valor` would give only the first column.
    const auto texto = leidos->opciones.find("--texto");
    const std::vector<std::string> columnas_texto =
        texto == leidos->opciones.end() ? std::vector<std::string>{} : texto->second;
    const auto& libros = leidos->posicionales;
    if (libros.size() != 1) {
        return uso_incorrecto(err, libros.empty() ? "falta el libro de Excel."
                                                  : "indique un solo libro de Excel.");
    }
    std::error_code ec;
    // With `ec` the check doesn't throw; a path that can't be examined gives false and is reported
    // as not existing.
    if (!std::filesystem::exists(plataforma::ruta_del_sistema(libros.front()), ec)) {
        // A path that names nothing is a wrong command line, as in `convertir`.
        err << "Error: no existe el libro '" << libros.front() << "'.\n";
        return kUsoIncorrecto;
    }
    try {
        const Hoja hoja = leer_hoja(libros.front(), columnas_texto);
        // Only a Fallo is turned into a message and kFallo; other exceptions pass on to the
        // caller.
        escribir_hoja(out, hoja);
    } catch (const Fallo& f) {
        err << nombre_tipo_fallo(f.tipo()) << ": " << f.descripcion() << '\n';
        return kFallo;
    }
    out.flush();
    return kExito;
}

}  // namespace kestravo::cli
