#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "conciliacion/documento.h"

namespace kestravo {

// What a document's comparison found.
enum class Clase : std::uint8_t {
    solo_en_propuesta,  // SUNAT has it, the workbook does not
    solo_en_libro,      // the workbook has it, SUNAT does not
    diferencia,         // both have it and one of its fields differs
    anulado,            // SUNAT has it voided, the workbook with an amount
    duplicado,          // its CAR twice on one side
};

// «solo-en-propuesta», «solo-en-libro», «diferencia», «anulado», «duplicado».
std::string_view nombre_clase(Clase clase);

// One finding. Its documents live in the spans `conciliar` was given.
struct Hallazgo {
    Clase clase;
    const Documento* libro = nullptr;      // the workbook's document, when the finding has one
    const Documento* propuesta = nullptr;  // the proposal's, likewise
    const Documento* anterior = nullptr;   // for a duplicate: where the CAR stood first
    std::string_view campo{};              // for a difference: «fecha_emision», «base», ...
    std::string valor_libro{};             // the two values compared, as texts
    std::string valor_propuesta{};
    std::string mensaje{};
};

// Where a finding is shown: its workbook document when it has one, else its proposal's.
const Documento& documento_de(const Hallazgo& h);
// The CAR a finding shows: the proposal's own where it shows a proposal line.
std::string_view car_mostrado(const Hallazgo& h);

// The documents of one TIPO CP of a side, and their amounts in soles, in céntimos.
struct TotalDeTipo {
    std::string tipo_cp;  // «TOTAL» on the grand total
    std::size_t documentos = 0;
    std::int64_t base = 0;
    std::int64_t igv = 0;
    std::int64_t total = 0;
};

struct Conciliacion {
    // Those with a workbook row first, in row order; then the proposal's own, in its order.
    std::vector<Hallazgo> hallazgos;
    std::size_t coinciden = 0;  // documents on both sides with no finding
    std::vector<TotalDeTipo> libro;      // by TIPO CP, then the grand total
    std::vector<TotalDeTipo> propuesta;
};

// Which register is reconciled: the messages say what is at stake for each.
enum class RegistroConciliado : std::uint8_t { compras, ventas };

// Matches the workbook's documents with the proposal's by CAR and compares each pair:
// dates and currencies exactly, rates to half a thousandth (an empty rate in soles is
// 1.000), amounts to SUNAT's tolerance of 1.00.
Conciliacion conciliar(std::span<const Documento> libro, std::span<const Documento> propuesta,
                       RegistroConciliado registro);

}  // namespace kestravo
