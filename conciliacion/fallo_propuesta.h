#pragma once

#include <cstdint>
#include <string>

#include "sheet/base/fallo.h"

namespace kestravo {

// Why a proposal file was refused. Each kind also travels as the run's own failure kind, so
// that whoever shows failures shows this one like any other.
enum class TipoFalloPropuesta : std::uint8_t {
    archivo_no_encontrado,  // nothing exists at the path given
    ilegible,               // the file or one of its parts cannot be read (system, damage)
    demasiado_grande,       // a part that would take more than 2 GiB once inflated
    no_es_propuesta,        // empty, or no first line with every column the matching needs
    registros_mezclados,    // parts of the sales proposal and of the purchases one together
    linea_desalineada,      // a line whose fields cannot be told apart from the header's
    linea_demasiado_larga,  // a line far longer than any a proposal holds
    valor_ilegible,         // a needed field whose text is not what its column holds
};

// A refused proposal: its kind and a description that names the file, and the line where
// there is one.
class FalloPropuesta : public Fallo {
public:
    FalloPropuesta(TipoFalloPropuesta motivo, std::string descripcion)
        : Fallo(tipo_de(motivo), std::move(descripcion)), motivo_(motivo) {}

    TipoFalloPropuesta motivo() const noexcept { return motivo_; }

private:
    static TipoFallo tipo_de(TipoFalloPropuesta motivo) {
        switch (motivo) {
            case TipoFalloPropuesta::archivo_no_encontrado: return TipoFallo::archivo_no_encontrado;
            case TipoFalloPropuesta::ilegible:
            case TipoFalloPropuesta::demasiado_grande: return TipoFallo::error_lectura;
            default: return TipoFallo::valor_invalido;
        }
    }

    TipoFalloPropuesta motivo_;
};

}  // namespace kestravo
