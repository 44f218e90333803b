#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "registers/avisos.h"

namespace kestravo::test {

// One call a run made on its Avisos.
struct Aviso {
    enum class Tipo { advertencia, error, diagnostico };

    Tipo tipo;
    std::string titulo;  // empty for a diagnostic line
    std::string texto;

    static Aviso advertencia(std::string t, std::string x) {
        return {Tipo::advertencia, std::move(t), std::move(x)};
    }
    static Aviso error(std::string t, std::string x) {
        return {Tipo::error, std::move(t), std::move(x)};
    }
    static Aviso diagnostico(std::string linea) {
        return {Tipo::diagnostico, "", std::move(linea)};
    }

    bool operator==(const Aviso&) const = default;
};

inline void PrintTo(const Aviso& a, std::ostream* os) {
    static constexpr const char* kTipos[] = {"advertencia", "error", "diagnostico"};
    *os << kTipos[static_cast<int>(a.tipo)] << "(";
    if (a.tipo != Aviso::Tipo::diagnostico) *os << '"' << a.titulo << "\", ";
    *os << '"' << a.texto << "\")";
}

// Keeps every box and diagnostic line in the order the run produced them; the boxes
// return at once, as if the user had dismissed them.
class AvisosGrabados : public Avisos {
public:
    void advertencia(TituloDeCaja titulo, std::string_view texto) override {
        llamadas.push_back(Aviso::advertencia(std::string(texto_de(titulo)), std::string(texto)));
    }
    void error(TituloDeCaja titulo, std::string_view texto) override {
        llamadas.push_back(Aviso::error(std::string(texto_de(titulo)), std::string(texto)));
    }
    void diagnostico(std::string_view linea) override {
        llamadas.push_back(Aviso::diagnostico(std::string(linea)));
    }

    std::vector<Aviso> llamadas;
};

}  // namespace kestravo::test
