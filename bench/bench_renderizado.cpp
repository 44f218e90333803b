/*
 * Times the appending of one cell's text to a line, for real numbers and for a number held as
 * padded text. Each benchmark clears and reuses one string, so that the timing is mostly
 * formatting and not allocation.
 */
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "sheet/renderizado.h"

namespace kestravo {
namespace {

// Amounts as they come from a register sheet: cents, whole values, a few awkward doubles.
const std::array<ValorCelda, 8> kReales = {
    ValorCelda::real(1234.5),  ValorCelda::real(0.1 + 0.2), ValorCelda::real(18.0),
    ValorCelda::real(2.675),   ValorCelda::real(1e16),      ValorCelda::real(-0.001),
    ValorCelda::real(99999.99), ValorCelda::real(5e-324),
};

void BM_AgregarTextoCeldaReal(benchmark::State& state) {
    std::string linea;
    std::size_t i = 0;
    for (auto _ : state) {
        linea.clear();
        // The index wraps around the table, so the ninth pass takes the first value again and the
        // time is an average over easy and awkward doubles.
        agregar_texto_celda(linea, kReales[i++ % kReales.size()]);
        benchmark::DoNotOptimize(linea.data());
    }
}
BENCHMARK(BM_AgregarTextoCeldaReal);

void BM_AgregarSafeFloatStr(benchmark::State& state) {
    std::string linea;
    std::size_t i = 0;
    const int precision = static_cast<int>(state.range(0));
    for (auto _ : state) {
        linea.clear();
        agregar_safe_float_str(linea, kReales[i++ % kReales.size()], precision);
        benchmark::DoNotOptimize(linea.data());
    }
}
// Two separate results, one with precision 2 and one with 3.
BENCHMARK(BM_AgregarSafeFloatStr)->Arg(2)->Arg(3);

void BM_AgregarSafeFloatStrTexto(benchmark::State& state) {
    std::string linea;
    const ValorCelda monto = ValorCelda::texto(" 1234.50 ");
    for (auto _ : state) {
        linea.clear();
        // No precision is passed, so the function's default applies.
        agregar_safe_float_str(linea, monto);
        benchmark::DoNotOptimize(linea.data());
    }
}
BENCHMARK(BM_AgregarSafeFloatStrTexto);

}  // namespace
}  // namespace kestravo
