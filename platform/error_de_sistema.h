#pragma once

#include <stdexcept>
#include <string>

namespace kestravo::plataforma {

// A request the system refused, with the system's reason in Spanish. The layers above turn
// it into their own failure, naming what they were doing.
class ErrorDeSistema : public std::runtime_error {
public:
    ErrorDeSistema(std::string motivo, bool no_encontrado)
        : std::runtime_error(std::move(motivo)), no_encontrado_(no_encontrado) {}

    std::string motivo() const { return what(); }
    // Nothing exists at the path, or its folder does not.
    bool no_encontrado() const noexcept { return no_encontrado_; }

private:
    bool no_encontrado_;
};

}  // namespace kestravo::plataforma
