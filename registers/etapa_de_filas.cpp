#include "registers/etapa_de_filas.h"

#include <algorithm>
#include <exception>

namespace kestravo {

namespace {

// Bytes of an average purchases line, to size the buffer before the first lines say better.
constexpr std::size_t kBytesPorLineaEstimados = 160;
// The lines whose size sets the buffer for the rest.
constexpr std::size_t kFilasDeMuestra = 4096;

}  // namespace

std::optional<LineasTxt> construir_lineas(const Hoja& hoja, const EtapaDeFilas& etapa,
                                          Avisos& avisos) {
    LineasTxt lineas;
    std::size_t fila = 0;
    try {
        const DisenoCompilado diseno(etapa.campos, hoja);
        const std::size_t filas = hoja.num_filas();
        const std::size_t muestra = std::min(filas, kFilasDeMuestra);
        lineas.reservar(muestra * kBytesPorLineaEstimados);
        for (; fila < muestra; ++fila) diseno.agregar_linea(fila, lineas);
        // A buffer that doubles copies everything built so far: size it once, from the
        // lines of the sample and a tenth more.
        if (filas > muestra) {
            const std::size_t por_linea = lineas.tamano() / muestra + 1;
            lineas.reservar(lineas.tamano() + (filas - muestra) * por_linea * 11 / 10);
        }
        for (; fila < filas; ++fila) diseno.agregar_linea(fila, lineas);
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
