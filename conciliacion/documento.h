#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "conciliacion/texto_breve.h"

namespace kestravo {

// A row's number in the workbook or a line's in a proposal part: 32 bits, for no sheet or
// part of 2 GiB has more.
class Ordinal {
public:
    Ordinal() = default;
    Ordinal(std::size_t n) : n_(static_cast<std::uint32_t>(n)) {}
    operator std::size_t() const { return n_; }

private:
    std::uint32_t n_ = 0;
};

// The name of the proposal part a document comes from, kept by whoever named the parts. A
// pointer, half a view, since a million documents share a handful of names.
class NombreDeParte {
public:
    NombreDeParte() = default;
    NombreDeParte(const char* nombre) : nombre_(nombre) {}
    NombreDeParte(const std::string& nombre) : nombre_(nombre.c_str()) {}
    NombreDeParte(std::string&&) = delete;  // it would name what is gone
    operator std::string_view() const { return nombre_ ? std::string_view(nombre_) : std::string_view(); }

private:
    const char* nombre_ = nullptr;
};

// One document as the reconciliation compares it, from either side: a workbook row's record
// line or a line of SUNAT's proposal. Two million of them are held at once, so it keeps its
// texts inside itself, in the room their usual lengths take (an odd longer one goes to the
// heap), and nothing of the lines it was read from needs to stay.
struct Documento {
    TextoBreve<27> car;       // the 27 characters both sides are matched on
    // A proposal line's own «CAR SUNAT» where it is not `car`: empty where it is the same,
    // as it nearly always is, and on the workbook's side.
    TextoBreve<8> car_sunat;
    TextoBreve<8> tipo_cp;    // as the register writes it: «01»
    TextoBreve<8> serie;
    TextoBreve<8> numero;
    TextoBreve<10> fecha_emision;  // dd/mm/aaaa
    TextoBreve<8> moneda;          // «PEN», «USD»; empty when the side does not say
    std::int32_t tipo_cambio = 0;  // in thousandths; 0 when there is none
    // In céntimos, as the register writes them, SUNAT's split columns summed.
    std::int64_t base = 0;
    std::int64_t igv = 0;
    std::int64_t total = 0;
    bool anulado = false;            // the proposal marks it voided
    // A sales credit note whose amounts the register writes as 0.00 (its adjustment for a
    // note of another month).
    bool en_cero_por_ajuste = false;
    // Where the user finds it: the Excel row, or the proposal's part and line (header = 1).
    Ordinal fila;
    NombreDeParte archivo;
    Ordinal linea;
};

}  // namespace kestravo
