// Loads a workbook as a purchases conversion does and reports the time of each step:
//   cargar_libro LIBRO.xlsx
#include <chrono>
#include <cstdio>

#include "sheet/fallo.h"
#include "sheet/leer_hoja.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "Uso: cargar_libro LIBRO.xlsx\n");
        return 2;
    }
    using reloj = std::chrono::steady_clock;
    try {
        const auto t0 = reloj::now();
        const std::size_t contadas = kestravo::contar_filas(argv[1]);
        const auto t1 = reloj::now();
        const kestravo::Hoja hoja = kestravo::leer_hoja(argv[1], {"NUMERO DOC."});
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
