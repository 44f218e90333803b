#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "revision/textos.h"
#include "sheet/hoja.h"
#include "sheet/renderizado.h"  // texto_de_centimos, for the totals

namespace kestravo {

// How sure the review is that SUNAT will object to an observation.
enum class Gravedad : std::uint8_t {
    rechazo,  // the record breaks a format rule of the register: it will be refused
    revisar,  // very likely a typing mistake
};

// "rechazo" or "revisar".
std::string_view nombre_gravedad(Gravedad gravedad);

// One thing the review found, addressed as the user finds it in Excel. Its texts live in
// the Revision it belongs to (the column's name and the rule's id for the program's life).
struct Observacion {
    std::size_t fila = 0;         // as Excel numbers it (header = 1); 0 for the taxpayer's data
    std::string_view columna;     // as the sheet names it
    std::string_view valor;       // the cell as typed (dates dd/mm/aaaa)
    std::string_view regla;       // the rule's id, "ruc-contraparte", ...
    Gravedad gravedad = Gravedad::revisar;
    std::string_view mensaje;     // what to fix, in a sentence
};

// The documents of one TIPO CP and their amounts in soles, in céntimos.
struct TotalPorTipo {
    std::string tipo_cp;  // "TOTAL" on the grand total
    std::size_t documentos = 0;
    std::int64_t base = 0;
    std::int64_t igv = 0;
    std::int64_t total = 0;
};

// What the review of one sheet gives. It moves but is not copied: its observations point
// into its own texts.
struct Revision {
    std::vector<Observacion> observaciones;  // by Excel row; the taxpayer's data first
    std::vector<TotalPorTipo> resumen;       // by TIPO CP, then the grand total
    TextosDeRevision textos;                 // what the observations' values and messages are
    std::size_t rechazos() const;
};

struct PerfilRevision;

// Reviews a loaded sheet for the register `perfil` (before the conversion stamps or fills
// it): the taxpayer's `ruc` and the period AAAAMM are the ones the user typed, already
// checked. Never fails on content: whatever the sheet holds becomes an observation.
Revision revisar(const Hoja& hoja, const PerfilRevision& perfil, std::string_view ruc,
                 std::string_view periodo);

}  // namespace kestravo
