/*
 * Reviews a workbook and writes the result as JSON lines: one object per observation, then a
 * single summary object as the last line. `revisar` runs `revisar_libro` to its end before
 * printing, so a run that throws there or yields no revision leaves no partial JSON on `out`. The
 * exit code tells whether the review ran, not whether it found anything: with observations it is
 * still kExito.
 */
#include <optional>
#include <string>

#include "cli/avisos_consola.h"
#include "cli/comandos.h"
#include "cli/datos_del_trabajo.h"
#include "cli/json.h"
#include "run/revisar_libro.h"

namespace kestravo::cli {

namespace {

void escribir_observacion(std::ostream& out, const Observacion& o) {
    out << "{\"fila\":" << o.fila << ",\"columna\":";
    escribir_json(out, o.columna);
    out << ",\"valor\":";
    escribir_json(out, o.valor);
    out << ",\"regla\":";
    escribir_json(out, o.regla);
    out << ",\"gravedad\":";
    escribir_json(out, nombre_gravedad(o.gravedad));
    out << ",\"mensaje\":";
    escribir_json(out, o.mensaje);
    out << "}\n";
}

void escribir_resumen(std::ostream& out, const std::vector<TotalPorTipo>& resumen) {
    out << "{\"resumen\":[";
    for (std::size_t i = 0; i < resumen.size(); ++i) {
        const TotalPorTipo& t = resumen[i];
        // The comma goes before each item but the first, so an empty summary is still a valid
        // array: {"resumen":[]}.
        out << (i == 0 ? "" : ",") << "{\"tipo_cp\":";
        escribir_json(out, t.tipo_cp);
        // The count is a JSON number, but amounts are quoted text, which keeps their decimals
        // exactly as formatted.
        out << ",\"documentos\":" << t.documentos << ",\"base\":\""
            << texto_de_centimos(t.base) << "\",\"igv\":\"" << texto_de_centimos(t.igv)
            << "\",\"total\":\"" << texto_de_centimos(t.total) << "\"}";
    }
    out << "]}\n";
}

}  // namespace

int revisar(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    const auto datos = datos_del_trabajo(args, false, err);
    if (!datos) return kUsoIncorrecto;

    // Standard output holds JSON lines only: a failure's diagnostic line goes with its box.
    AvisosConsola avisos(err, err);
    try {
        const std::optional<Revision> revision = revisar_libro(*datos, avisos);
        if (!revision) return kFallo;
        for (const Observacion& o : revision->observaciones) escribir_observacion(out, o);
        escribir_resumen(out, revision->resumen);
        out.flush();
        return kExito;
    } catch (const FalloValidacion& e) {
        avisos.error(TituloDeCaja::error_critico, "Error en el proceso: " + std::string(e.what()));
        return kUsoIncorrecto;
    }
}

}  // namespace kestravo::cli
