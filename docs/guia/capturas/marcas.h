#pragma once

#include <QImage>
#include <QRect>
#include <span>

namespace kestravo::guia {

// Where a mark's number stands beside the part it marks.
enum class Lado { izquierda, derecha, dentro_derecha, arriba_derecha };

// One numbered mark: a frame around a part of the window, in the picture's own pixels, and
// its number beside it.
struct Marca {
    int numero;
    QRect parte;
    Lado lado;
};

// `captura` with the marks drawn over it.
QImage con_marcas(QImage captura, std::span<const Marca> marcas);

}  // namespace kestravo::guia
