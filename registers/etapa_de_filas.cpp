#include "registers/etapa_de_filas.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "sheet/parallel/helper_threads.h"

namespace kestravo {

namespace {

// The lines whose size sets the blocks for the rest. They are built on one core before the
// others start: a few hundred lines tell the size as well as thousands.
constexpr std::size_t kFilasDeMuestra = 256;
// Bytes of lines built at a time: enough that handing a block over is rare, few enough
// that the blocks waiting their turn stay in the cores' caches.
constexpr std::size_t kBytesPorBloque = 256 << 10;

// Rows [desde, hasta) appended to `lineas`; the first that fails is kept with its row, and
// the rest are not built. `parar` ends the work early when its result is no longer wanted.
struct Tramo {
    std::size_t fila = 0;  // the failing row, when `fallo`
    std::exception_ptr fallo;
};

Tramo construir_tramo(const DisenoCompilado& diseno, std::size_t desde, std::size_t hasta,
                      LineasTxt& lineas, const std::atomic<bool>& parar) {
    Tramo tramo;
    for (tramo.fila = desde; tramo.fila < hasta; ++tramo.fila) {
        if ((tramo.fila & 0xFFF) == 0 && parar.load(std::memory_order_relaxed)) return tramo;
        try {
            diseno.agregar_linea(tramo.fila, lineas);
        } catch (...) {
            tramo.fallo = std::current_exception();
            return tramo;
        }
    }
    return tramo;
}

// Blocks of rows built on every core and handed to the destination in sheet order: each
// builder waits for its block's turn, so at most one block per core waits in memory. The
// first block in order with a failing row stops the work; what the destination throws
// stops it too, and is rethrown to the caller.
class Bloques {
public:
    Bloques(const DisenoCompilado& diseno, DestinoDeLineas& destino, std::size_t desde,
            std::size_t filas, std::size_t por_bloque, std::size_t bytes_por_linea)
        : diseno_(diseno),
          destino_(destino),
          desde_(desde),
          filas_(filas),
          por_bloque_(por_bloque),
          bytes_por_linea_(bytes_por_linea),
          cantidad_((filas - desde + por_bloque - 1) / por_bloque) {}

    // Builds every block, a builder on each core; false when a row failed (`fila_fallida`
    // and `fallo` say which). Where fewer threads start, those that do build the rest.
    bool construir() {
        const std::size_t partes = std::min<std::size_t>(core_count(), cantidad_);
        run_in_parts(static_cast<unsigned>(partes), [this](unsigned) { trabajar(); });
        if (fallo_destino_) std::rethrow_exception(fallo_destino_);
        return !fallo;
    }

    std::size_t fila_fallida = 0;
    std::exception_ptr fallo;

private:
    void trabajar() {
        LineasTxt lineas;
        lineas.reservar(por_bloque_ * bytes_por_linea_);
        for (std::size_t k = siguiente_++; k < cantidad_; k = siguiente_++) {
            if (parar_) return;
            const std::size_t desde = desde_ + k * por_bloque_;
            lineas.vaciar();
            const Tramo tramo = construir_tramo(diseno_, desde, std::min(filas_, desde + por_bloque_), lineas, parar_);
            std::unique_lock lock(mutex_);
            turno_.wait(lock, [&] { return entregados_ == k || parar_; });
            if (parar_) return;
            if (tramo.fallo) {
                fila_fallida = tramo.fila;
                fallo = tramo.fallo;
                return detener();
            }
            try {
                destino_.agregar(lineas.contenido(), lineas.cantidad());
            } catch (...) {
                fallo_destino_ = std::current_exception();
                return detener();
            }
            ++entregados_;
            turno_.notify_all();
        }
    }

    void detener() {
        parar_ = true;
        turno_.notify_all();
    }

    const DisenoCompilado& diseno_;
    DestinoDeLineas& destino_;
    const std::size_t desde_;
    const std::size_t filas_;
    const std::size_t por_bloque_;
    const std::size_t bytes_por_linea_;
    const std::size_t cantidad_;
    std::atomic<std::size_t> siguiente_{0};
    std::atomic<bool> parar_{false};
    std::mutex mutex_;
    std::condition_variable turno_;
    std::size_t entregados_ = 0;
    std::exception_ptr fallo_destino_;
};

}  // namespace

bool construir_lineas(const Hoja& hoja, const EtapaDeFilas& etapa, Avisos& avisos,
                      DestinoDeLineas& destino) {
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
    const auto fallo_en = [&](std::size_t fila, const std::exception_ptr& fallo) {
        try {
            std::rethrow_exception(fallo);
        } catch (const std::exception& e) {
            reportar(fila, e.what());
        }
        return false;
    };

    std::optional<DisenoCompilado> diseno;
    try {
        diseno.emplace(etapa.campos, hoja);
    } catch (const std::exception& e) {
        reportar(0, e.what());
        return false;
    }
    const std::atomic<bool> sin_parar{false};
    LineasTxt muestra;
    const std::size_t en_muestra = std::min(filas, kFilasDeMuestra);
    const Tramo tramo = construir_tramo(*diseno, 0, en_muestra, muestra, sin_parar);
    if (tramo.fallo) return fallo_en(tramo.fila, tramo.fallo);
    destino.agregar(muestra.contenido(), muestra.cantidad());
    if (filas == en_muestra) return true;

    // Blocks of about the same bytes, sized from the sample's lines and a tenth more.
    const std::size_t por_linea = (muestra.tamano() / en_muestra + 1) * 11 / 10;
    const std::size_t por_bloque = std::max<std::size_t>(1, kBytesPorBloque / por_linea);
    Bloques bloques(*diseno, destino, en_muestra, filas, por_bloque, por_linea);
    if (!bloques.construir()) return fallo_en(bloques.fila_fallida, bloques.fallo);
    return true;
}

}  // namespace kestravo
