/*
 * Reads one cell of a finding, through `texto_de_columna` for text and `numero_de_columna` for the
 * two numeric columns. Texts are views, not copies: those taken from the finding or its documents
 * last no longer than they do.
 */
#include "conciliacion/columnas_de_hallazgo.h"

namespace kestravo {

std::string_view texto_de_columna(const Hallazgo& h, ColumnaDeHallazgo columna) {
    // Whatever the column, the finding must have a workbook or a proposal document, since one of
    // them is dereferenced here before the switch.
    const Documento& d = documento_de(h);
    switch (columna) {
        case ColumnaDeHallazgo::clase: return nombre_clase(h.clase);
        case ColumnaDeHallazgo::car: return car_mostrado(h);
        case ColumnaDeHallazgo::tipo_cp: return d.tipo_cp;
        case ColumnaDeHallazgo::serie: return d.serie;
        case ColumnaDeHallazgo::numero: return d.numero;
        case ColumnaDeHallazgo::archivo:
            return h.propuesta ? std::string_view(h.propuesta->archivo) : std::string_view();
        case ColumnaDeHallazgo::campo: return h.campo;
        case ColumnaDeHallazgo::libro: return h.valor_libro;
        case ColumnaDeHallazgo::propuesta: return h.valor_propuesta;
        case ColumnaDeHallazgo::mensaje: return h.mensaje;
        case ColumnaDeHallazgo::fila:
        case ColumnaDeHallazgo::linea: return {};
    }
    return {};
}

std::optional<std::size_t> numero_de_columna(const Hallazgo& h, ColumnaDeHallazgo columna) {
    // A finding with only a proposal document has no row: Fila then gives nullopt, not 0.
    if (columna == ColumnaDeHallazgo::fila && h.libro) return h.libro->fila;
    if (columna == ColumnaDeHallazgo::linea && h.propuesta) return h.propuesta->linea;
    return std::nullopt;
}

}  // namespace kestravo
