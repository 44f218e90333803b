/*
 * Finds a line by walking the CR LF ends from the start; an index at or past the count throws.
 */
#include "registers/lineas_txt.h"

#include <stdexcept>

namespace kestravo {

std::string_view LineasTxt::linea(std::size_t i) const {
    if (i >= cantidad_) throw std::out_of_range("LineasTxt::linea");
    const std::string_view todo = contenido();
    std::size_t inicio = 0;
    for (std::size_t n = 0; n < i; ++n) inicio = todo.find("\r\n", inicio) + 2;
    return todo.substr(inicio, todo.find("\r\n", inicio) - inicio);
}

}  // namespace kestravo
