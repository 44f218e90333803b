#include "sheet/parallel/helper_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <future>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace kestravo {
namespace {

TEST(HelperThreads, CadaTareaDaSuResultadoOSuExcepcion) {
    HelperThreads hilos(2);
    ASSERT_TRUE(hilos.start());
    std::vector<std::future<int>> resultados;
    for (int i = 0; i < 100; ++i) {
        resultados.push_back(hilos.submit([i] {
            if (i == 37) throw std::runtime_error("fallo en la tarea");
            return i * i;
        }));
    }
    for (int i = 0; i < 100; ++i) {
        if (i == 37) {
            EXPECT_THROW(resultados[i].get(), std::runtime_error);
        } else {
            EXPECT_EQ(resultados[i].get(), i * i);
        }
    }
}

// An owner that stops early (a failed read) must neither hang nor leave a task running
// over what it owned: the task under way ends first, the ones not started never run.
TEST(HelperThreads, AlDestruirseEsperaLaTareaEnCursoYDescartaLasDemas) {
    std::promise<void> soltar;
    std::shared_future<void> suelta = soltar.get_future().share();
    std::atomic<int> empezadas{0};
    std::atomic<bool> en_curso_terminada{false};
    std::future<void> pendiente;
    std::thread soltador;
    {
        HelperThreads hilos(1);
        ASSERT_TRUE(hilos.start());
        std::promise<void> empezo;
        auto empezo_f = empezo.get_future();
        hilos.submit([&] {
            ++empezadas;
            empezo.set_value();
            suelta.wait();
            en_curso_terminada = true;
        });
        pendiente = hilos.submit([&] { ++empezadas; });
        empezo_f.wait();
        // Released once the destructor below is (almost surely) already waiting.
        soltador = std::thread([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            soltar.set_value();
        });
    }
    soltador.join();
    EXPECT_TRUE(en_curso_terminada);
    EXPECT_EQ(empezadas, 1);
    EXPECT_THROW(pendiente.get(), std::future_error);
}

// ---- Passes in parts ---------------------------------------------------------------

struct CasoTramos {
    const char* nombre;
    std::size_t items;
    unsigned partes;
    const char* tramos;  // "[desde,hasta)" for each part, in part order
};

class TramosDeUnaPasada : public ::testing::TestWithParam<CasoTramos> {};

// Every item falls in exactly one range, the ranges follow each other in part order, and
// a part with no item still runs (its range is empty), so its results stand in their place.
TEST_P(TramosDeUnaPasada, CubrenCadaElementoUnaVezYEnOrden) {
    const CasoTramos& c = GetParam();
    std::vector<std::string> vistos(c.partes);
    run_in_ranges(c.items, c.partes, [&](std::size_t desde, std::size_t hasta, std::size_t k) {
        vistos[k] = "[" + std::to_string(desde) + "," + std::to_string(hasta) + ")";
    });
    std::string tramos;
    for (const std::string& v : vistos) tramos += (tramos.empty() ? "" : " ") + v;
    EXPECT_EQ(tramos, c.tramos);
}

INSTANTIATE_TEST_SUITE_P(
    Pasadas, TramosDeUnaPasada,
    ::testing::Values(CasoTramos{"SinElementos", 0, 2, "[0,0) [0,0)"},
                      CasoTramos{"UnElementoEnDosMitades", 1, 2, "[0,0) [0,1)"},
                      CasoTramos{"ImparEnDosMitades", 7, 2, "[0,3) [3,7)"},
                      CasoTramos{"ParEnDosMitades", 1'000'000, 2, "[0,500000) [500000,1000000)"},
                      CasoTramos{"SieteEnTres", 7, 3, "[0,2) [2,4) [4,7)"},
                      CasoTramos{"MasPartesQueElementos", 2, 4, "[0,0) [0,1) [1,1) [1,2)"},
                      CasoTramos{"UnaSolaParte", 5, 1, "[0,5)"}),
    [](const auto& caso) { return std::string(caso.param.nombre); });

TEST(PasadaEnPartes, SinPartesNoHaceNada) {
    int llamadas = 0;
    run_in_parts(0, [&](unsigned) { ++llamadas; });
    EXPECT_EQ(llamadas, 0);
}

// The parts run at the same time, part 0 on the calling thread: each waits (a few seconds
// at most) until all have begun, which parts run one after the other never do.
TEST(PasadaEnPartes, LasPartesCorrenALaVezYLaPrimeraEnEsteHilo) {
    constexpr unsigned kPartes = 3;
    std::mutex m;
    std::condition_variable cambio;
    unsigned empezadas = 0;
    std::vector<bool> a_la_vez(kPartes, false);
    std::vector<std::thread::id> hilos(kPartes);
    run_in_parts(kPartes, [&](unsigned k) {
        std::unique_lock lock(m);
        hilos[k] = std::this_thread::get_id();
        ++empezadas;
        cambio.notify_all();
        a_la_vez[k] = cambio.wait_for(lock, std::chrono::seconds(5), [&] { return empezadas == kPartes; });
    });
    EXPECT_EQ(a_la_vez, std::vector<bool>(kPartes, true));
    EXPECT_EQ(hilos[0], std::this_thread::get_id());
    EXPECT_NE(hilos[1], hilos[0]);
    EXPECT_NE(hilos[2], hilos[0]);
    EXPECT_NE(hilos[2], hilos[1]);
}

// A failing part is reported as the same parts run one after the other would report it:
// the first in order that failed. And only once every part has ended, since the parts use
// what the caller holds.
TEST(PasadaEnPartes, SeRelanzaElFalloDeLaPrimeraParteQueFallaTrasTerminarTodas) {
    std::atomic<bool> lenta_termino{false};
    const auto pasada = [&](unsigned fallan_desde) {
        lenta_termino = false;
        run_in_parts(4, [&](unsigned k) {
            if (k == 3) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                lenta_termino = true;
            }
            if (k >= fallan_desde) throw std::runtime_error("parte " + std::to_string(k));
        });
    };
    for (const unsigned desde : {0u, 1u, 2u}) {
        try {
            pasada(desde);
            ADD_FAILURE() << "ninguna parte falló, desde " << desde;
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), "parte " + std::to_string(desde));
        }
        EXPECT_TRUE(lenta_termino) << "desde " << desde;
    }
    EXPECT_NO_THROW(pasada(4));
    EXPECT_TRUE(lenta_termino);
}

}  // namespace
}  // namespace kestravo
