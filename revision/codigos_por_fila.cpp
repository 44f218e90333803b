/*
 * Stores one small id per row over a list of distinct codes, and joins parts that were built
 * apart. An id is a position in its own part's `distintos_`, so it means nothing in another part
 * until `unir` translates it.
 */
#include "revision/codigos_por_fila.h"

#include <utility>

namespace kestravo {

std::uint32_t CodigosPorFila::Parte::id(std::string codigo) {
    const auto [en, nuevo] = ids_.try_emplace(std::move(codigo), static_cast<std::uint32_t>(distintos_.size()));
    if (nuevo) distintos_.push_back(en->first);
    return en->second;
}

void CodigosPorFila::Parte::agregar(std::string codigo) {
    // Rows of one kind tend to come together: most rows repeat the code above them.
    if (!filas_.empty() && distintos_[filas_.back()] == codigo) {
        filas_.push_back(filas_.back());
        return;
    }
    filas_.push_back(id(std::move(codigo)));
}

void CodigosPorFila::unir(Parte&& parte) {
    // The first part is moved in whole, so the room it reserved is kept for the rows joined later.
    if (partes_.filas_.empty() && partes_.distintos_.empty()) {
        partes_ = std::move(parte);
        return;
    }
    // With "01" and "07" already joined, a part whose id 0 is "07" gets propio[0] = 1, and its
    // rows are appended with that 1.
    std::vector<std::uint32_t> propio(parte.distintos_.size());
    for (std::size_t i = 0; i < parte.distintos_.size(); ++i) propio[i] = partes_.id(parte.distintos_[i]);
    partes_.filas_.reserve(partes_.filas_.size() + parte.filas_.size());
    for (const std::uint32_t i : parte.filas_) partes_.filas_.push_back(propio[i]);
}

}  // namespace kestravo
