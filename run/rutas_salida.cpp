#include "run/rutas_salida.h"

namespace kestravo {

namespace {

bool es_separador(char c) { return c == '/' || c == '\\'; }

// Length of a drive prefix such as "C:".
std::size_t unidad(std::string_view ruta) {
    const bool letra = !ruta.empty() && ((ruta[0] >= 'A' && ruta[0] <= 'Z') ||
                                         (ruta[0] >= 'a' && ruta[0] <= 'z'));
    return ruta.size() >= 2 && letra && ruta[1] == ':' ? 2 : 0;
}

}  // namespace

std::string ruta_salida(std::string_view archivo_excel) {
    const std::size_t prefijo = unidad(archivo_excel);
    const std::string_view resto = archivo_excel.substr(prefijo);
    const auto ultimo = resto.find_last_of("/\\");
    if (ultimo == std::string_view::npos) return std::string(archivo_excel.substr(0, prefijo));
    std::string_view cabeza = resto.substr(0, ultimo + 1);
    // Separators that end the head go, unless the head is nothing else (a root).
    std::size_t fin = cabeza.size();
    while (fin > 0 && es_separador(cabeza[fin - 1])) --fin;
    if (fin > 0) cabeza = cabeza.substr(0, fin);
    return std::string(archivo_excel.substr(0, prefijo)) + std::string(cabeza);
}

std::string unir_ruta(std::string_view carpeta, std::string_view nombre) {
    if (carpeta.empty()) return std::string(nombre);
    std::string ruta(carpeta);
    if (!es_separador(ruta.back()) && !(ruta.size() == 2 && unidad(ruta) == 2)) ruta += '/';
    ruta += nombre;
    return ruta;
}

}  // namespace kestravo
