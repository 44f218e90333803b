#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestravo {

// One document as the reconciliation compares it, from either side: a workbook row's record
// line or a line of SUNAT's proposal. Its texts are views into what its side keeps alive
// (the lines, or the proposal's decoded text), so that a million documents cost no
// allocation each.
struct Documento {
    std::string_view car;          // the 27 characters both sides are matched on
    std::string_view car_sunat;    // a proposal line's own «CAR SUNAT», as it stands there
    std::string_view tipo_cp;      // as the register writes it: «01»
    std::string_view serie;
    std::string_view numero;
    std::string_view fecha_emision;  // dd/mm/aaaa
    std::string_view moneda;         // «PEN», «USD»; empty when the side does not say
    std::int64_t tipo_cambio = 0;    // in thousandths; 0 when there is none
    // In céntimos, as the register writes them, SUNAT's split columns summed.
    std::int64_t base = 0;
    std::int64_t igv = 0;
    std::int64_t total = 0;
    bool anulado = false;            // the proposal marks it voided
    // A sales credit note whose amounts the register writes as 0.00 (its adjustment for a
    // note of another month).
    bool en_cero_por_ajuste = false;
    // Where the user finds it: the Excel row, or the proposal's part and line (header = 1).
    std::size_t fila = 0;
    std::string_view archivo;
    std::size_t linea = 0;
};

}  // namespace kestravo
