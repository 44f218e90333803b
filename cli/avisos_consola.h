#pragma once

#include <ostream>
#include <string_view>

#include "registers/avisos.h"

namespace kestravo::cli {

// Boxes become lines on standard error ("title: text"); diagnostic lines go to standard
// output unchanged.
class AvisosConsola : public Avisos {
public:
    AvisosConsola(std::ostream& out, std::ostream& err) : out_(out), err_(err) {}
    void advertencia(TituloDeCaja titulo, std::string_view texto) override {
        err_ << texto_de(titulo) << ": " << texto << std::endl;
    }
    void error(TituloDeCaja titulo, std::string_view texto) override {
        err_ << texto_de(titulo) << ": " << texto << std::endl;
    }
    void diagnostico(std::string_view linea) override { out_ << linea << std::endl; }

private:
    std::ostream& out_;
    std::ostream& err_;
};

}  // namespace kestravo::cli
