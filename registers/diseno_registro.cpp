/*
 * Turns one sheet row into one "|"-separated record line, driven by a table of field descriptions.
 * Binding a table to a sheet finds the columns once; after that, building a line walks the fields
 * in table order, takes the cell or the field's default, normalises it if asked, and renders it
 * straight onto the end of the shared line buffer. What a text-carrying field just added is then
 * searched for characters that would break the register, and a hit withdraws the whole line and
 * throws.
 */
#include "registers/diseno_registro.h"

#include <algorithm>

#include "sheet/base/espacios.h"
#include "sheet/preparaciones.h"
#include "sheet/renderizado.h"

namespace kestravo {

namespace {

void renderizar(std::string& d, const Campo& campo, const ValorCelda& v, const Fila& fila) {
    switch (campo.render) {
        case Render::texto: return agregar_texto_celda(d, v);
        case Render::texto_recortado: {
            const std::size_t inicio = d.size();
            agregar_texto_celda(d, v);
            const std::string_view hecho = std::string_view(d).substr(inicio);
            const std::string_view recortado = recortar(hecho);
            if (recortado.size() != hecho.size()) {
                // `recortado` points into `d`, so its offset is taken before the erase shifts the
                // bytes; its length stays usable afterwards. With `inicio` 10 and "  AB ", `desde`
                // is 12, two bytes go and the buffer ends at 12.
                const std::size_t desde = static_cast<std::size_t>(recortado.data() - d.data());
                d.erase(inicio, desde - inicio);
                d.resize(inicio + recortado.size());
            }
            return;
        }
        case Render::ceros: return agregar_rellenar_ceros(d, texto_celda(v), campo.ancho);
        case Render::monto: return agregar_safe_float_str(d, v, 2);
        case Render::codigo: return agregar_safe_int_str(d, v, campo.ancho);
        case Render::entero: return agregar_safe_int_str(d, v, 0);
        case Render::fecha: return agregar_safe_date_str(d, v);
        case Render::constante: d.append(campo.constante); return;
        case Render::especial: return campo.especial(d, v, fila);
    }
}

// Amounts, codes, whole numbers and dates render to digits, signs, points and slashes:
// only a field that carries text can hold a character that breaks the register.
bool puede_romper(Render render) {
    return render != Render::monto && render != Render::codigo && render != Render::entero &&
           render != Render::fecha;
}

[[noreturn]] void rechazar(std::size_t fila, std::string_view columna, char c) {
    std::string motivo = c == '|' ? "el texto contiene \"|\", que separa los campos del registro."
                                  : "el texto contiene un salto de línea, que partiría el "
                                    "registro en dos líneas.";
    // Data row 0 is the sheet's row 2: the header is row 1.
    throw FalloFila("Fila " + std::to_string(fila + 2) + ", columna '" + std::string(columna) +
                    "': " + motivo);
}

}  // namespace

DisenoCompilado::DisenoCompilado(std::span<const Campo> campos, const Hoja& hoja)
    : campos_(campos), hoja_(hoja) {
    columnas_.reserve(campos.size());
    for (const Campo& c : campos) {
        // One entry per field keeps `columnas_[i]` aligned with `campos_[i]`; a constant gets an
        // empty one because it reads no cell.
        if (c.render == Render::constante) {
            columnas_.emplace_back();
        } else if (c.estricta) {
            columnas_.emplace_back(hoja.indice_requerido(c.columna));
        } else {
            // An absent optional column stays empty here, and a column added to the sheet after
            // this point is not noticed.
            columnas_.push_back(hoja.indice(c.columna));
        }
    }
}

void DisenoCompilado::agregar_linea(std::size_t fila, LineasTxt& lineas) const {
    lineas.empezar_linea();
    std::string normalizado;
    for (std::size_t i = 0; i < campos_.size(); ++i) {
        const Campo& campo = campos_[i];
        std::string& d = lineas.campo();
        // Taken after `campo()` has added the separator, so the search below cannot mistake that
        // "|" for field text.
        const std::size_t inicio = d.size();
        ValorCelda v = columnas_[i] ? hoja_.celda(fila, *columnas_[i]) : campo.defecto;
        if (campo.normalizado) v = ValorCelda::texto(texto_normalizado(v, normalizado));
        renderizar(d, campo, v, Fila(hoja_, fila));
        if (!puede_romper(campo.render)) continue;
        const auto malo = std::find_if(d.begin() + static_cast<std::ptrdiff_t>(inicio), d.end(),
                                       [](char c) { return c == '|' || c == '\n' || c == '\r'; });
        if (malo != d.end()) {
            // Copied first: dropping the line shrinks the buffer `malo` points into.
            const char c = *malo;
            lineas.descartar_linea();
            rechazar(fila, campo.columna, c);
        }
    }
    lineas.terminar_linea();
}

// Constants and special fields are excluded here, although `puede_romper` has them checked.
bool escribe_texto(const Campo& campo) {
    return campo.render == Render::texto || campo.render == Render::texto_recortado ||
           campo.render == Render::ceros;
}

std::string_view texto_escrito(const Campo& campo, const ValorCelda& valor, bool normalizada,
                               std::string& buffer) {
    std::string_view t;
    if (normalizada || campo.normalizado) {
        t = texto_normalizado(valor, buffer);
    } else if (valor.es(ValorCelda::Tipo::texto)) {
        t = valor.como_texto();
    } else {
        buffer.clear();
        agregar_texto_celda(buffer, valor);
        t = buffer;
    }
    return campo.render == Render::texto_recortado ? recortar(t) : t;
}

std::string linea_de_fila(std::span<const Campo> campos, const Fila& row) {
    // Binds the layout anew for a single row, so each call repeats the column lookups; a refused
    // row throws.
    const DisenoCompilado diseno(campos, row.hoja());
    LineasTxt lineas;
    diseno.agregar_linea(row.indice(), lineas);
    std::string linea = lineas.contenido();
    linea.resize(linea.size() - 2);  // without its line end
    return linea;
}

}  // namespace kestravo
