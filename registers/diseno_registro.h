#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "registers/lineas_txt.h"
#include "sheet/base/valor_celda.h"
#include "sheet/hoja.h"

namespace kestravo {

// How one record field is rendered from its source value.
enum class Render {
    texto,            // texto_celda
    texto_recortado,  // texto_celda without white space at either end
    ceros,            // rellenar_ceros of texto_celda to `ancho`
    monto,            // safe_float_str with two decimals
    codigo,           // safe_int_str zero-filled to `ancho`
    entero,           // safe_int_str, not filled
    fecha,            // safe_date_str
    constante,        // `constante`, whatever the row holds
    especial,         // `especial(destino, valor, fila)`
};

// One field of a record layout. A layout is a table of these, one per field, in order.
struct Campo {
    std::string_view columna;  // the source column; empty for a constant
    Render render;
    int ancho = 0;
    // The value when the sheet has no such column (a column that exists always gives its
    // own value). Ignored for strict fields, whose column must exist.
    ValorCelda defecto = ValorCelda::vacio();
    std::string_view constante = {};
    // Renders a field whose rule is its register's own: one that depends on more than its
    // own value (currency and rate), or that no other kind writes (letter or digit codes).
    void (*especial)(std::string& destino, const ValorCelda& valor, const Fila& fila) = nullptr;
    bool estricta = false;  // looked up with `valor`: a missing column is a failure
    // Rendered from the text the value gets in normalizar_columnas_texto, which the
    // register then need not store for every row.
    bool normalizado = false;
};

// A layout bound to one sheet: every field's column resolved once, not per row.
class DisenoCompilado {
public:
    // Fails with a missing-column failure for a strict field whose column is absent.
    DisenoCompilado(std::span<const Campo> campos, const Hoja& hoja);

    // Appends the record line of data row `fila` (0-based) to `lineas`. A field whose
    // text holds a "|" or a line break would corrupt the register: the row is refused
    // with a FalloFila naming the sheet row and column, and nothing of it is kept.
    void agregar_linea(std::size_t fila, LineasTxt& lineas) const;

private:
    std::span<const Campo> campos_;
    const Hoja& hoja_;
    std::vector<std::optional<std::size_t>> columnas_;
};

// A row that cannot become a record line.
class FalloFila : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Whether `campo` writes its cell's own text (a text field or a zero-filled one), so that
// what the cell holds reaches the register as it stands.
bool escribe_texto(const Campo& campo);

// The text such a field writes for `valor`, before a zero-filled field's zeros: the value's
// text, normalised when its column is (`normalizada`: by the field itself or by the
// register's preparation), trimmed for a trimmed field. A piece of the value's text or of
// `buffer`.
std::string_view texto_escrito(const Campo& campo, const ValorCelda& valor, bool normalizada,
                               std::string& buffer);

// The record line of `row` for `campos`, without line end.
std::string linea_de_fila(std::span<const Campo> campos, const Fila& row);

}  // namespace kestravo
