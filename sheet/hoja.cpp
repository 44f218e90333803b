/*
 * Reads and edits a sheet stored by column: a name is turned into an index through por_nombre_,
 * and the cell is then reached by row and index. nombres_, columnas_ and por_nombre_ must stay in
 * step, with position i meaning the same column in all three. New values pass through guardar,
 * which gives the 8-byte payload a column keeps, and reads rebuild the value with textos_.
 */
#include "sheet/hoja.h"

#include <stdexcept>

#include "sheet/base/fallo.h"

namespace kestravo {

ValorCelda Fila::get(std::string_view nombre, ValorCelda defecto) const {
    const auto i = hoja_->indice(nombre);
    // An empty cell in an existing column comes back empty, not as defecto.
    return i ? hoja_->celda(indice_, *i) : defecto;
}

ValorCelda Fila::valor(std::string_view nombre) const {
    return hoja_->celda(indice_, hoja_->indice_requerido(nombre));
}

ValorCelda Fila::en(std::size_t columna) const { return hoja_->celda(indice_, columna); }

Hoja::Hoja(std::vector<std::string> nombres, std::vector<CellColumn> columnas, std::size_t filas,
           TextStore textos, std::shared_ptr<BlockArena> arena)
    : nombres_(std::move(nombres)), columnas_(std::move(columnas)), filas_(filas),
      textos_(std::move(textos)), arena_(std::move(arena)) {
    if (nombres_.size() != columnas_.size()) throw std::logic_error("Hoja: columnas sin nombre");
    for (std::size_t i = 0; i < nombres_.size(); ++i) {
        if (columnas_[i].size() != filas_) throw std::logic_error("Hoja: columna incompleta");
        // emplace reports false for a name already mapped, so a duplicate stops here.
        if (!por_nombre_.emplace(nombres_[i], i).second) {
            throw std::logic_error("Hoja: nombre de columna repetido");
        }
    }
}

std::optional<std::size_t> Hoja::indice(std::string_view nombre) const {
    const auto it = por_nombre_.find(nombre);
    if (it == por_nombre_.end()) return std::nullopt;
    return it->second;
}

std::size_t Hoja::indice_requerido(std::string_view nombre) const {
    const auto i = indice(nombre);
    if (!i) throw Fallo::columna_faltante(nombre);
    return *i;
}

std::size_t Hoja::asegurar_columna(std::string_view nombre) {
    if (const auto i = indice(nombre)) return *i;
    nombres_.emplace_back(nombre);
    por_nombre_.emplace(nombres_.back(), nombres_.size() - 1);
    // Sized at once, since every column must hold filas_ cells.
    columnas_.emplace_back(arena_).resize(filas_);
    return nombres_.size() - 1;
}

std::uint64_t Hoja::guardar(const ValorCelda& valor) {
    // Each call adds the text again, so code filling many cells calls this once and reuses the id.
    if (valor.es(ValorCelda::Tipo::texto)) return textos_.agregar(valor.como_texto());
    return payload_de(valor);
}

void Hoja::fijar_columna(std::string_view nombre, const ValorCelda& valor) {
    CellColumn& c = columnas_[asegurar_columna(nombre)];
    c.fill(valor.tipo(), guardar(valor));  // one stored value serves every row
}

void Hoja::fijar_celda(std::size_t fila, std::size_t columna, const ValorCelda& valor) {
    CellColumn& c = columnas_[columna];
    c.set(fila, valor.tipo(), guardar(valor));
}

void Hoja::copiar_celda(std::size_t fila, std::size_t columna, std::size_t modelo) {
    CellColumn& c = columnas_[columna];
    // For a text this repeats its id, so both cells share one stored copy.
    c.set(fila, c.kind(modelo), c.payload(modelo));
}

void rellenar_vacios(Hoja& hoja, const ValorCelda& relleno) {
    std::optional<std::uint64_t> payload;  // stored once, for the first column with an empty cell
    for (CellColumn& c : hoja.columnas_) {
        // Skipping full columns first means a sheet without gaps stores nothing.
        if (!c.has_empty()) continue;
        if (!payload) payload = hoja.guardar(relleno);
        c.fill_empty(relleno.tipo(), *payload);
    }
}

}  // namespace kestravo
