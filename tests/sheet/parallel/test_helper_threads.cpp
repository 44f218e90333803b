#include "sheet/parallel/helper_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <future>
#include <stdexcept>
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

}  // namespace
}  // namespace kestravo
