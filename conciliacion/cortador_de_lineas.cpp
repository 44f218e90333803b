/*
 * Cuts a stream of byte pieces into lines and passes each, with its number, to a callback. agregar
 * takes the pieces in order and terminar comes once after the last; both send lines through
 * entregar, which trims, checks and numbers them. A line that lies within one piece goes out as a
 * view of the caller's bytes, and only one that crosses pieces is copied into pendiente_.
 */
#include "conciliacion/cortador_de_lineas.h"

#include <cstring>

#include "conciliacion/fallo_propuesta.h"

namespace kestravo {

namespace {

constexpr std::string_view kMarcaUtf8 = "\xEF\xBB\xBF";

// "16,000", as the program writes counts.
std::string con_miles(std::size_t n) {
    std::string t = std::to_string(n);
    // Works from the right, so the places still to come do not move: "1234567" gets a comma at 4,
    // then at 1, and is "1,234,567".
    for (std::size_t i = t.size(); i > 3; i -= 3) t.insert(i - 3, 1, ',');
    return t;
}

}  // namespace

CortadorDeLineas::CortadorDeLineas(std::size_t maximo, std::string donde, Receptor receptor)
    : maximo_(maximo), donde_(std::move(donde)), receptor_(std::move(receptor)) {}

void CortadorDeLineas::agregar(const char* datos, std::size_t tamano) {
    while (tamano > 0) {
        const auto* fin = static_cast<const char*>(std::memchr(datos, '\n', tamano));
        const std::size_t largo = fin ? static_cast<std::size_t>(fin - datos) : tamano;
        if (!fin || hay_pendiente_) {
            // The CR of a CR LF split from its LF may still come: one byte over is kept.
            if (pendiente_.size() + largo > maximo_ + 1) rechazar();
            pendiente_.append(datos, largo);
            hay_pendiente_ = true;
        }
        if (!fin) return;
        if (hay_pendiente_) {
            // Cleared only after the call: the receiver's view points into pendiente_, so it must
            // copy what it wants to keep.
            entregar(pendiente_);
            pendiente_.clear();
            hay_pendiente_ = false;
        } else {
            entregar({datos, largo});
        }
        datos += largo + 1;
        tamano -= largo + 1;
    }
}

void CortadorDeLineas::terminar() {
    // A part that ends in LF leaves nothing pending, and so gets no extra empty line.
    if (!hay_pendiente_) return;
    entregar(pendiente_);
    pendiente_.clear();
    hay_pendiente_ = false;
}

void CortadorDeLineas::entregar(std::string_view linea) {
    // The CR goes before the length is checked: with a maximo_ of 10, ten bytes and a CR LF pass.
    if (linea.ends_with('\r')) linea.remove_suffix(1);
    if (numero_ == 1 && linea.starts_with(kMarcaUtf8)) linea.remove_prefix(kMarcaUtf8.size());
    if (linea.size() > maximo_) rechazar();
    // Lines that end in CR alone would all be read as the first: its header, and not one
    // document after it.
    if (linea.find('\r') != std::string_view::npos) {
        throw FalloPropuesta(TipoFalloPropuesta::linea_desalineada,
                             "La línea " + std::to_string(numero_) + " de " + donde_ +
                                 " tiene un retorno de carro (CR) dentro: las líneas de una "
                                 "propuesta de SUNAT terminan en LF o en CR LF.");
    }
    receptor_(linea, numero_);
    // Counted after the delivery, so that a failure raised above names the line at hand.
    ++numero_;
}

void CortadorDeLineas::rechazar() const {
    throw FalloPropuesta(TipoFalloPropuesta::linea_demasiado_larga,
                         "La línea " + std::to_string(numero_) + " de " + donde_ + " pasa de " +
                             con_miles(maximo_) +
                             " bytes: no es una línea de una propuesta de SUNAT.");
}

}  // namespace kestravo
