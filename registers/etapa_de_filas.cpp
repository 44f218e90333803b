#include "registers/etapa_de_filas.h"

#include <exception>

namespace kestravo {

namespace {

// Bytes of an average purchases line, to size the buffer once for the whole register.
constexpr std::size_t kBytesPorLineaEstimados = 160;

}  // namespace

std::optional<LineasTxt> construir_lineas(const Hoja& hoja, const EtapaDeFilas& etapa,
                                          Avisos& avisos) {
    LineasTxt lineas;
    std::size_t fila = 0;
    try {
        const DisenoCompilado diseno(etapa.campos, hoja);
        lineas.reservar(hoja.num_filas() * kBytesPorLineaEstimados);
        for (; fila < hoja.num_filas(); ++fila) diseno.agregar_linea(fila, lineas);
    } catch (const std::exception& e) {
        if (etapa.diagnostico) {
            avisos.diagnostico(etapa.diagnostico(e.what()));
            if (etapa.con_traza) {
                avisos.diagnostico("Traza: al construir el registro de la fila " +
                                   std::to_string(fila + 2) + " de la hoja (registro " +
                                   std::to_string(fila + 1) + " de " +
                                   std::to_string(hoja.num_filas()) + ").");
            }
        }
        avisos.error(etapa.titulo, etapa.texto(e.what()));
        return std::nullopt;
    }
    return lineas;
}

}  // namespace kestravo
