#include <array>
#include <optional>
#include <string>

#include "cli/argumentos.h"
#include "cli/avisos_consola.h"
#include "cli/comandos.h"
#include "cli/etiquetas.h"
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
        out << (i == 0 ? "" : ",") << "{\"tipo_cp\":";
        escribir_json(out, t.tipo_cp);
        out << ",\"documentos\":" << t.documentos << ",\"base\":\""
            << texto_de_centimos(t.base) << "\",\"igv\":\"" << texto_de_centimos(t.igv)
            << "\",\"total\":\"" << texto_de_centimos(t.total) << "\"}";
    }
    out << "]}\n";
}

}  // namespace

int revisar(const std::vector<std::string_view>& args, std::ostream& out, std::ostream& err) {
    static constexpr std::array<std::string_view, 4> kOpciones = {"--registro", "--ruc",
                                                                  "--periodo", "--razon-social"};
    std::string motivo;
    const auto leidos = leer_argumentos(args, kOpciones, {}, motivo);
    if (!leidos) return uso_incorrecto(err, motivo);
    for (const std::string_view opcion : {"--registro", "--ruc", "--periodo"}) {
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
                             *leidos->valor("--periodo"),
                             leidos->valor("--razon-social").value_or("")};

    // Standard output holds JSON lines only: a failure's diagnostic line goes with its box.
    AvisosConsola avisos(err, err);
    try {
        const std::optional<Revision> revision = revisar_libro(datos, avisos);
        if (!revision) return kFallo;
        for (const Observacion& o : revision->observaciones) escribir_observacion(out, o);
        escribir_resumen(out, revision->resumen);
        out.flush();
        return kExito;
    } catch (const FalloValidacion& e) {
        avisos.error("Error Crítico", "Error en el proceso: " + std::string(e.what()));
        return kUsoIncorrecto;
    }
}

}  // namespace kestravo::cli
