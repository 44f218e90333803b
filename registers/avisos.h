#pragma once

#include <string_view>

#include "registers/titulos_de_caja.h"

namespace kestravo {

// How a run reaches the user: modal message boxes (the call returns once the user has
// dismissed the box) and diagnostic lines on standard output. The desktop program shows
// real boxes on its UI thread; the converter prints them.
class Avisos {
public:
    virtual ~Avisos() = default;
    // A warning box: unusable input.
    virtual void advertencia(TituloDeCaja titulo, std::string_view texto) = 0;
    // An error box: a failure.
    virtual void error(TituloDeCaja titulo, std::string_view texto) = 0;
    // One diagnostic line for standard output, without its line end.
    virtual void diagnostico(std::string_view linea) = 0;
};

}  // namespace kestravo
