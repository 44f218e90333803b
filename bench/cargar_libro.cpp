// Loads a workbook as a purchases conversion does and reports the time of each step:
//   cargar_libro LIBRO.xlsx [--un-hilo]
// --un-hilo reads the worksheet's rows on one thread, for comparison.
#include <chrono>
#include <cstdio>
#include <string_view>

#include "sheet/base/fallo.h"
#include "sheet/leer_hoja.h"

int main(int argc, char** argv) {
    const bool un_hilo = argc == 3 && std::string_view(argv[2]) == "--un-hilo";
    if (argc != 2 && !un_hilo) {
        std::fprintf(stderr, "Uso: cargar_libro LIBRO.xlsx [--un-hilo]\n");
        return 2;
    }
    kestravo::ReadOptions opciones;
    if (un_hilo) opciones.row_run_size = 0;
    using reloj = std::chrono::steady_clock;
    try {
        const auto t0 = reloj::now();
        const std::size_t contadas = kestravo::contar_filas(argv[1], opciones);
        const auto t1 = reloj::now();
        const kestravo::Hoja hoja = kestravo::leer_hoja(argv[1], {"NUMERO DOC."}, opciones);
        const auto t2 = reloj::now();
        const auto s = [](auto d) { return std::chrono::duration<double>(d).count(); };
        std::printf("contar_filas: %zu filas en %.2f s\nleer_hoja: %zu filas x %zu columnas en %.2f s\n",
                    contadas, s(t1 - t0), hoja.num_filas(), hoja.num_columnas(), s(t2 - t1));
    } catch (const kestravo::Fallo& f) {
        std::fprintf(stderr, "%s\n", f.what());
        return 1;
    }
    return 0;
}
