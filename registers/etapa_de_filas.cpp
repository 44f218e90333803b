#include "registers/etapa_de_filas.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <future>
#include <string>
#include <system_error>

namespace kestravo {

namespace {

// Bytes of an average purchases line, to size the buffer before the first lines say better.
constexpr std::size_t kBytesPorLineaEstimados = 160;
// The lines whose size sets the buffer for the rest.
constexpr std::size_t kFilasDeMuestra = 4096;

// Rows [desde, hasta) appended to `lineas`; the first that fails is kept with its row, and
// the rest are not built. `parar` ends the work early when its result is no longer wanted.
struct Tramo {
    LineasTxt lineas;
    std::size_t fila = 0;        // the failing row, when `fallo`
    std::exception_ptr fallo;
};

void construir_tramo(const DisenoCompilado& diseno, std::size_t desde, std::size_t hasta,
                     Tramo& tramo, const std::atomic<bool>& parar) {
    for (tramo.fila = desde; tramo.fila < hasta; ++tramo.fila) {
        if ((tramo.fila & 0xFFF) == 0 && parar.load(std::memory_order_relaxed)) return;
        try {
            diseno.agregar_linea(tramo.fila, tramo.lineas);
        } catch (...) {
            tramo.fallo = std::current_exception();
            return;
        }
    }
}

}  // namespace

std::optional<LineasTxt> construir_lineas(const Hoja& hoja, const EtapaDeFilas& etapa,
                                          Avisos& avisos) {
    const std::size_t filas = hoja.num_filas();
    const auto reportar = [&](std::size_t fila, std::string_view e) {
        if (etapa.diagnostico) {
            avisos.diagnostico(etapa.diagnostico(e));
            if (etapa.con_traza) {
                avisos.diagnostico("Traza: al construir el registro de la fila " +
                                   std::to_string(fila + 2) + " de la hoja (registro " +
                                   std::to_string(fila + 1) + " de " + std::to_string(filas) +
                                   ").");
            }
        }
        avisos.error(etapa.titulo, etapa.texto(e));
    };
    // Whichever row fails first in sheet order is the one reported, whichever thread met it.
    const auto fallo_de = [&](const Tramo& t) -> std::optional<LineasTxt> {
        try {
            std::rethrow_exception(t.fallo);
        } catch (const std::exception& e) {
            reportar(t.fila, e.what());
        }
        return std::nullopt;
    };

    std::optional<DisenoCompilado> diseno;
    try {
        diseno.emplace(etapa.campos, hoja);
    } catch (const std::exception& e) {
        reportar(0, e.what());
        return std::nullopt;
    }
    const std::atomic<bool> sin_parar{false};
    Tramo primero;
    const std::size_t muestra = std::min(filas, kFilasDeMuestra);
    primero.lineas.reservar(muestra * kBytesPorLineaEstimados);
    construir_tramo(*diseno, 0, muestra, primero, sin_parar);
    if (primero.fallo) return fallo_de(primero);
    if (filas == muestra) return std::move(primero.lineas);

    // A buffer that doubles copies everything built so far: the first buffer is sized once,
    // from the sample's lines and a tenth more, for the whole register, so that the second
    // half, built on the other core, is added to it without moving it.
    const std::size_t por_linea = (primero.lineas.tamano() / muestra + 1) * 11 / 10;
    primero.lineas.reservar(filas * por_linea);
    const std::size_t mitad = muestra + (filas - muestra) / 2;
    Tramo segundo;
    segundo.lineas.reservar((filas - mitad) * por_linea);
    std::atomic<bool> parar{false};
    std::future<void> otro_nucleo;
    try {
        otro_nucleo = std::async(std::launch::async, construir_tramo, std::cref(*diseno), mitad,
                                 filas, std::ref(segundo), std::cref(parar));
    } catch (const std::system_error&) {
        construir_tramo(*diseno, mitad, filas, segundo, parar);  // no thread: here, after
    }
    construir_tramo(*diseno, muestra, mitad, primero, sin_parar);
    if (primero.fallo) parar = true;  // the second half's result is no longer wanted
    if (otro_nucleo.valid()) otro_nucleo.get();
    if (primero.fallo) return fallo_de(primero);
    if (segundo.fallo) return fallo_de(segundo);
    primero.lineas.agregar(std::move(segundo.lineas));
    return std::move(primero.lineas);
}

}  // namespace kestravo
