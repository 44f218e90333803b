/*
 * Picks the command from the first argument and passes the remaining ones to its function, whose
 * return value becomes the exit status. It also holds the help text, which goes to standard output
 * when asked for and to the error stream after a wrong command line. Each command parses its own
 * options, so this code knows nothing of them.
 */
#include "cli/comandos.h"

namespace kestravo::cli {

namespace {

// Written out by hand, apart from the option lists in the command functions: a change to an option
// there has to be repeated here.
constexpr std::string_view kUso =
    "Uso:\n"
    "  kestravo-convert convertir --registro ETIQUETA --ruc RUC --periodo AAAAMM\n"
    "                             --razon-social TEXTO LIBRO\n"
    "      Convierte la primera hoja del libro en el registro TXT y su ZIP, junto al libro.\n"
    "      ETIQUETA: \"Compras RCE\" (o compras), \"No domiciliados\" (o no-domiciliados),\n"
    "      \"Ventas RVIE\" (o ventas).\n"
    "      Escribe también, junto al TXT, el informe de revisión (..._revision.xlsx).\n"
    "  kestravo-convert revisar --registro ETIQUETA --ruc RUC --periodo AAAAMM\n"
    "                           [--razon-social TEXTO] LIBRO\n"
    "      Revisa la primera hoja del libro sin convertirla: muestra, en líneas JSON, cada\n"
    "      observación por fila de Excel y al final los totales por tipo de comprobante.\n"
    "  kestravo-convert conciliar --registro ETIQUETA --ruc RUC --periodo AAAAMM\n"
    "                             [--informe RUTA.xlsx] LIBRO PROPUESTA...\n"
    "      Compara el libro con la propuesta de SUNAT (ZIP, TXT o CSV; varios archivos si\n"
    "      viene en partes): muestra, en líneas JSON, lo que falta en cada lado y lo que\n"
    "      difiere, y al final los totales de ambos. Con --informe escribe también el libro\n"
    "      de la conciliación.\n"
    "  kestravo-convert plantilla --registro ETIQUETA SALIDA.xlsx\n"
    "      Escribe la plantilla en blanco (solo los encabezados) de ese registro.\n"
    "  kestravo-convert inspeccionar [--texto COLUMNA]... LIBRO\n"
    "      Muestra, en líneas JSON, las columnas y los valores que se leen de la primera\n"
    "      hoja del libro. Cada --texto COLUMNA lee esa columna como texto.\n"
    "  kestravo-convert --ayuda\n"
    "      Muestra esta ayuda.\n";

}  // namespace

// Returning the status lets a caller report and leave in one statement. `motivo` should bring its
// own full stop, since only a blank line is added after it.
int uso_incorrecto(std::ostream& err, std::string_view motivo) {
    err << "Error: " << motivo << "\n\n" << kUso;
    return kUsoIncorrecto;
}

int ejecutar(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    // Must come first: front() and begin() + 1 below need at least one argument.
    if (args.empty()) return uso_incorrecto(err, "falta el comando.");
    const std::string_view comando = args.front();
    // Copies the views, not the text, so the caller's strings must outlive the command.
    const std::vector<std::string_view> resto(args.begin() + 1, args.end());
    // Help is recognised only in first place. In "convertir --ayuda" the word reaches the
    // command's own parser, which rejects it as an unknown option.
    if (comando == "--ayuda" || comando == "-h" || comando == "--help") {
        out << kUso;
        return kExito;
    }
    if (comando == "convertir") return convertir(resto, out, err);
    if (comando == "revisar") return revisar(resto, out, err);
    if (comando == "conciliar") return conciliar(resto, out, err);
    if (comando == "plantilla") return plantilla(resto, out, err);
    if (comando == "inspeccionar") return inspeccionar(resto, out, err);
    // Command names are compared exactly, so "Convertir" ends up here as well.
    return uso_incorrecto(err, "comando desconocido '" + std::string(comando) + "'.");
}

}  // namespace kestravo::cli
