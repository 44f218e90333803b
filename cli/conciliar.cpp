/*
 * Compares a workbook with the proposal files and prints the result as JSON lines: one object per
 * finding, then a single summary object. The command line is checked in full before any comparison
 * starts, and the findings reach standard output only once the comparison has succeeded. The
 * optional report workbook is written last, from the same result, so its failure changes the exit
 * status but not the lines already printed.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <optional>
#include <string>

#include "cli/argumentos.h"
#include "cli/avisos_consola.h"
#include "cli/comandos.h"
#include "cli/etiquetas.h"
#include "cli/json.h"
#include "platform/rutas.h"
#include "run/conciliar_libro.h"
#include "revision/revision.h"
#include "run/escribir_conciliacion.h"

namespace kestravo::cli {

namespace {

// `hay` decides, not the text: an empty text with `hay` true is written as "" and not as null.
void texto_o_nulo(std::ostream& out, std::string_view t, bool hay) {
    if (hay) escribir_json(out, t);
    else out << "null";
}

// Every finding has the same keys in the same order. A side without the document gets null for its
// position: `fila` for the workbook, `archivo` and `linea` for the proposal.
void escribir_hallazgo(std::ostream& out, const Hallazgo& h) {
    const Documento& d = documento_de(h);
    out << "{\"clase\":";
    escribir_json(out, nombre_clase(h.clase));
    out << ",\"car\":";
    escribir_json(out, car_mostrado(h));
    out << ",\"tipo_cp\":";
    escribir_json(out, d.tipo_cp);
    out << ",\"serie\":";
    escribir_json(out, d.serie);
    out << ",\"numero\":";
    escribir_json(out, d.numero);
    out << ",\"fila\":";
    if (h.libro) out << h.libro->fila;
    else out << "null";
    out << ",\"archivo\":";
    texto_o_nulo(out, h.propuesta ? h.propuesta->archivo : "", h.propuesta != nullptr);
    out << ",\"linea\":";
    if (h.propuesta) out << h.propuesta->linea;
    else out << "null";
    // One non-empty value is enough to write both as text: "18.00" against an empty value gives
    // "18.00" and "", so null is left to mean that no values were compared.
    const bool comparados = !h.valor_libro.empty() || !h.valor_propuesta.empty();
    out << ",\"campo\":";
    texto_o_nulo(out, h.campo, !h.campo.empty());
    out << ",\"libro\":";
    texto_o_nulo(out, h.valor_libro, comparados);
    out << ",\"propuesta\":";
    texto_o_nulo(out, h.valor_propuesta, comparados);
    out << ",\"mensaje\":";
    escribir_json(out, h.mensaje);
    out << "}\n";
}

// Ignores case, so "A.XLSX" passes, and wants something before the extension, so ".xlsx" alone
// does not.
bool es_xlsx(std::string_view ruta) {
    constexpr std::string_view kExtension = ".xlsx";
    // Also keeps the subtraction below from wrapping round on a short name.
    if (ruta.size() <= kExtension.size()) return false;
    const std::string_view final = ruta.substr(ruta.size() - kExtension.size());
    // std::tolower is undefined for negative values, which a plain char may hold for accented
    // letters; hence the cast.
    return std::equal(final.begin(), final.end(), kExtension.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// The amounts are written as JSON strings and `documentos` as a number. An empty side gives [].
void escribir_lado(std::ostream& out, const std::vector<TotalDeTipo>& lado) {
    out << '[';
    for (std::size_t i = 0; i < lado.size(); ++i) {
        const TotalDeTipo& t = lado[i];
        out << (i == 0 ? "" : ",") << "{\"tipo_cp\":";
        escribir_json(out, t.tipo_cp);
        out << ",\"documentos\":" << t.documentos << ",\"base\":\"" << texto_de_centimos(t.base)
            << "\",\"igv\":\"" << texto_de_centimos(t.igv) << "\",\"total\":\"" << texto_de_centimos(t.total) << "\"}";
    }
    out << ']';
}

}  // namespace

int conciliar(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    // The first three are required and checked by index below; --informe is last because that loop
    // stops before it.
    static constexpr std::array<std::string_view, 4> kOpciones = {"--registro", "--ruc",
                                                                  "--periodo", "--informe"};
    std::string motivo;
    const auto leidos = leer_argumentos(args, kOpciones, {}, motivo);
    if (!leidos) return uso_incorrecto(err, motivo);
    for (std::size_t i = 0; i < 3; ++i) {
        if (!leidos->valor(kOpciones[i])) return uso_incorrecto(err, "falta " + std::string(kOpciones[i]) + ".");
    }
    const auto& archivos = leidos->posicionales;
    if (archivos.empty()) return uso_incorrecto(err, "falta el libro de Excel.");
    // The first positional is the workbook and the others are parts of the proposal, so a single
    // one means that the proposal is missing.
    if (archivos.size() < 2) return uso_incorrecto(err, "falta la propuesta de SUNAT.");
    const std::string registro = *leidos->valor("--registro");
    const auto etiqueta = etiqueta_de(registro);
    if (!etiqueta) return uso_incorrecto(err, registro_desconocido(registro));
    // The report is a workbook: a name of another kind would hide what it holds, or be
    // taken for the TXT the register is.
    if (const auto informe = leidos->valor("--informe"); informe && !es_xlsx(*informe)) {
        return uso_incorrecto(err, "el informe es un libro de Excel: dé a --informe un nombre que termine en "
                                   ".xlsx, no '" + *informe + "'.");
    }
    // The report replaces a file of its name: never one of the inputs. And a part given
    // twice would be every one of its documents twice.
    for (std::size_t i = 0; i < archivos.size(); ++i) {
        const auto informe = leidos->valor("--informe");
        if (informe && plataforma::mismo_archivo(*informe, archivos[i])) {
            return uso_incorrecto(err, "el informe no puede escribirse sobre el libro ni sobre la "
                                       "propuesta: elija otro nombre para --informe.");
        }
        // Compares each file with the earlier ones only, so each pair is seen once: for three
        // files, 1-0, 2-0 and 2-1. The workbook is number 0, so naming it again as a proposal is
        // refused too.
        for (std::size_t j = 0; j < i; ++j) {
            if (plataforma::mismo_archivo(archivos[i], archivos[j])) {
                return uso_incorrecto(err, "el archivo '" + archivos[i] + "' se indicó dos veces.");
            }
        }
    }
    // The business name stays empty: this command has no option for it.
    const DatosProceso datos{archivos.front(), *etiqueta, *leidos->valor("--ruc"),
                             *leidos->valor("--periodo"), ""};
    const std::vector<std::string> propuesta(archivos.begin() + 1, archivos.end());

    // Standard output holds JSON lines only: a failure's diagnostic line goes with its box.
    AvisosConsola avisos(err, err);
    std::unique_ptr<ConciliacionDelLibro> c;
    try {
        // A validation failure ends with the status of a wrong command line, while an empty result
        // gives kFallo with no further text from here. Other exceptions pass on to the caller.
        c = conciliar_libro(datos, propuesta, avisos);
    } catch (const FalloValidacion& e) {
        avisos.error(TituloDeCaja::error_critico, "Error en el proceso: " + std::string(e.what()));
        return kUsoIncorrecto;
    }
    if (!c) return kFallo;
    for (const Hallazgo& h : c->conciliacion.hallazgos) escribir_hallazgo(out, h);
    out << "{\"resumen\":{\"coinciden\":" << c->conciliacion.coinciden << ",\"libro\":";
    escribir_lado(out, c->conciliacion.libro);
    out << ",\"propuesta\":";
    escribir_lado(out, c->conciliacion.propuesta);
    out << "}}\n";
    out.flush();
    // The findings are printed whatever becomes of the workbook that repeats them.
    if (const auto informe = leidos->valor("--informe")) {
        try {
            escribir_conciliacion(c->conciliacion, *informe);
        } catch (const std::exception& e) {
            err << "No se pudo escribir el informe: " << e.what() << std::endl;
            return kFallo;
        }
    }
    // Differences don't count as failure: the status is 0 however many findings were printed.
    return kExito;
}

}  // namespace kestravo::cli
