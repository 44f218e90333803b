#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "conciliacion/encabezado.h"
#include "conciliacion/fallo_propuesta.h"
#include "conciliacion/propuesta.h"

namespace kestravo {

// Reads the lines that follow a part's header into documents of the proposal. A line with
// more fields than the header has separators inside a name: the extra fields are given to
// the taxpayer's name or to the counterpart's where its CAR SUNAT and its Periodo then fall
// in place, and the line is refused when no single way does. Nothing is read shifted.
class LectorDeLineas {
public:
    // `donde` names the part in messages; documents go to `destino` as part `parte` of
    // `propuesta`.
    LectorDeLineas(const Encabezado& encabezado, char separador, std::string donde,
                   std::uint32_t parte, const Propuesta& propuesta, DestinoDePropuesta& destino);

    // `linea` without its end; blank lines are skipped. A line that cannot be read is a
    // FalloPropuesta.
    void leer(std::string_view linea, std::uint32_t numero);

private:
    struct Campo {
        std::uint32_t inicio;
        std::uint32_t fin;
        bool entre_comillas;  // a CSV field in double quotes: its value lies inside them
    };
    // Extra fields taken by each name, and the fields the line has.
    struct Alineacion {
        std::uint32_t en_contribuyente = 0;
        std::uint32_t en_razon_social = 0;
        std::uint32_t campos = 0;
    };
    // Why a line does not read under one alignment.
    struct Falla {
        std::string_view columna;
        std::string valor;          // as a message shows it
        std::string_view esperado;  // "un importe", ...
    };

    void partir(std::string_view linea);
    // Whether every piece the alignment takes into a name could be part of one.
    bool nombres_plausibles(const Alineacion& a) const;
    std::optional<Falla> leer_documento(const Alineacion& a);
    bool concuerda_con_car() const;
    std::optional<std::uint32_t> realinear(std::uint32_t campos);
    void guardar(std::uint32_t numero);

    // The value of the header's column `columna` under `a`, quotes taken off; nothing when
    // the line ends before it. Valid until the next call.
    std::optional<std::string_view> valor(std::uint32_t columna, const Alineacion& a);
    void agregar_texto(std::string_view crudo, bool con_entidades);
    std::optional<std::uint32_t> indice(Dato d) const;

    // Where the fields past the header's of a CSV line of `campos` fields are the decimal
    // commas of its amounts or its rate (12,50), or of the rate alone: the first such
    // value's refusal.
    std::optional<FalloPropuesta> coma_decimal(std::uint32_t campos, std::uint32_t numero, bool solo_la_tasa);

    // Reads the line as having `campos` fields and keeps its document; or why it cannot.
    std::optional<FalloPropuesta> leer_con(std::uint32_t campos, std::uint32_t numero);

    const Encabezado encabezado_;
    const char separador_;
    const bool con_comillas_;
    const std::string donde_;
    const std::uint32_t parte_;
    const Propuesta& propuesta_;
    DestinoDePropuesta& destino_;

    std::vector<std::pair<std::uint32_t, std::string_view>> leidas_;  // every column read, by index
    // The amounts' columns and the rate's, by index: where a decimal comma may cut a field.
    struct Numerica {
        std::uint32_t columna;
        std::string_view nombre;
        bool es_tasa;
    };
    std::vector<Numerica> numericas_;
    // Whether this part's lines have shown a separator at their end, which is how an empty
    // field past the header's is read first.
    bool lineas_con_separador_final_;
    std::string_view linea_;
    std::vector<Campo> campos_;
    DocumentoPropuesta documento_;
    std::string textos_;  // the document's texts, in DocumentoPropuesta::Texto order
    std::array<std::uint16_t, DocumentoPropuesta::kTextos + 1> limites_{};
    std::string auxiliar_;
    std::string sin_comillas_;
};

}  // namespace kestravo
