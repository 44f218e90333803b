#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "conciliacion/fallo_propuesta.h"

namespace kestravo {

class BlockArena;

// The register a proposal is of, as its first line says; its file name says nothing.
enum class RegistroPropuesta : std::uint8_t { ventas, compras };

// One part of a proposal: a text file given, or one entry of a ZIP given.
struct ParteDePropuesta {
    std::string archivo;  // the path as given
    std::string nombre;   // the entry's name in the ZIP, or the file's own name
};

// One line of a proposal as the matching compares it. Amounts are in céntimos and the rate in
// thousandths, exactly as written: nothing goes through a binary fraction. The texts are
// views into the Propuesta the document came from, decoded to UTF-8 and without blanks
// around.
class DocumentoPropuesta {
public:
    enum class Texto : std::uint8_t {
        car_sunat,             // the proposal's own 'CAR SUNAT'
        ruc,                   // the taxpayer's
        periodo,
        fecha_emision,         // as written
        tipo_cp,               // as written
        tipo_cp_normalizado,   // as the register writes it: «1» → «01»
        serie,
        numero,                // 'Nro CP o Doc. Nro Inicial (Rango)'
        numero_doc_identidad,  // the supplier in purchases, the customer in sales
        razon_social,          // the supplier's or customer's name, entities decoded
        moneda,
    };
    static constexpr std::size_t kTextos = 11;

    // Sales: 'BI Gravada' + 'Dscto BI'. Purchases: the three 'BI Gravado' columns.
    std::int64_t base = 0;
    // Sales: 'IGV / IPM' + 'Dscto IGV / IPM'. Purchases: the three 'IGV / IPM' columns.
    std::int64_t igv = 0;
    std::int64_t total = 0;
    std::uint32_t parte = 0;  // index in Propuesta::partes
    std::uint32_t linea = 0;  // in its part, counting the header as line 1
    std::chrono::year_month_day fecha_emision{};
    std::optional<std::int32_t> tipo_cambio;  // nothing for an empty field
    bool anulado = false;                     // 'Est. Comp' 2

    std::string_view texto(Texto t) const {
        const auto i = static_cast<std::size_t>(t);
        return {textos_ + limites_[i], static_cast<std::size_t>(limites_[i + 1] - limites_[i])};
    }
    std::string_view car_sunat() const { return texto(Texto::car_sunat); }
    std::string_view ruc() const { return texto(Texto::ruc); }
    std::string_view periodo() const { return texto(Texto::periodo); }
    std::string_view fecha_emision_texto() const { return texto(Texto::fecha_emision); }
    std::string_view tipo_cp() const { return texto(Texto::tipo_cp); }
    std::string_view tipo_cp_normalizado() const { return texto(Texto::tipo_cp_normalizado); }
    std::string_view serie() const { return texto(Texto::serie); }
    std::string_view numero() const { return texto(Texto::numero); }
    std::string_view numero_doc_identidad() const { return texto(Texto::numero_doc_identidad); }
    std::string_view razon_social() const { return texto(Texto::razon_social); }
    std::string_view moneda() const { return texto(Texto::moneda); }

    // The texts, one after another in `Texto` order, and where each ends.
    void fijar_textos(const char* textos, const std::array<std::uint16_t, kTextos + 1>& limites) {
        textos_ = textos;
        limites_ = limites;
    }
    // The texts together, as `fijar_textos` takes them; and the same texts, copied there.
    std::string_view textos() const { return {textos_, limites_[kTextos]}; }
    void fijar_textos(const char* copia) { textos_ = copia; }

private:
    // A million documents are held at once: 16-bit bounds into one block of text instead of
    // a view per text keep the document itself at 80 bytes, beside its texts.
    const char* textos_ = "";
    std::array<std::uint16_t, kTextos + 1> limites_{};
};

// The texts of a proposal's documents, kept one after another in large blocks that never
// move, so that the views stay valid when the proposal is moved.
class TextosDePropuesta {
public:
    TextosDePropuesta();
    ~TextosDePropuesta();
    TextosDePropuesta(TextosDePropuesta&&) noexcept;
    TextosDePropuesta& operator=(TextosDePropuesta&&) noexcept;

    // A copy of `texto` that lives as long as these texts.
    const char* guardar(std::string_view texto);

private:
    std::unique_ptr<BlockArena> arena_;
    char* libre_ = nullptr;
    std::size_t quedan_ = 0;
};

struct Propuesta {
    RegistroPropuesta registro = RegistroPropuesta::ventas;
    std::vector<ParteDePropuesta> partes;         // in the order read
    std::vector<DocumentoPropuesta> documentos;   // part after part, each in line order
    TextosDePropuesta textos;                     // what the documents' texts point into
};

// Where a proposal's documents go as they are read, for a reader that makes of each what it
// needs instead of keeping them all with their texts.
class DestinoDePropuesta {
public:
    virtual ~DestinoDePropuesta() = default;
    // About `cuantos` documents more are coming: room for them can be taken at once.
    virtual void reservar(std::size_t cuantos) = 0;
    // The next document, part after part, each in line order; its texts last for the call
    // only. `propuesta`: its register and its parts so far, the document's the last.
    virtual void agregar(const DocumentoPropuesta& documento, const Propuesta& propuesta) = 0;
};

struct OpcionesPropuesta {
    // Bytes handed at a time to the line reader; tests shrink it to one.
    std::size_t trozo = 1 << 20;
};

// Reads the proposal in the files at `rutas` (as typed): each a ZIP of one or more parts, or
// one part as text, told apart by their first bytes. All parts must be of one register.
// Fails with a FalloPropuesta whose description names the file, and the line where it
// applies.
Propuesta leer_propuesta(std::span<const std::string> rutas, OpcionesPropuesta opciones = {});

// The same, handing each document to `destino` as it is read: the proposal given back has
// its register and parts and no documents.
Propuesta leer_propuesta(std::span<const std::string> rutas, DestinoDePropuesta& destino,
                         OpcionesPropuesta opciones = {});

}  // namespace kestravo
