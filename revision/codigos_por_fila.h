#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestravo {

// A code for every row (TIPO CP "01", TIPO DOC. "6"), each distinct code kept once: a
// sheet holds a handful of codes over a million rows, and a string per row cost more in
// fresh memory than working the codes out.
class CodigosPorFila {
public:
    // The codes of consecutive rows, worked out on one thread; the parts of a sheet are
    // then joined in row order.
    class Parte {
    public:
        void agregar(std::string codigo);
        // The code's id in this part, for `agregar_id`; no row is added.
        std::uint32_t id(std::string codigo);
        void agregar_id(std::uint32_t id) { filas_.push_back(id); }
        // Room for `filas` rows in all, added and joined, taken at once.
        void reservar(std::size_t filas) { filas_.reserve(filas); }

    private:
        friend class CodigosPorFila;

        std::vector<std::string> distintos_;
        std::unordered_map<std::string, std::uint32_t> ids_;
        std::vector<std::uint32_t> filas_;
    };

    // The rows of `parte` follow those joined so far.
    void unir(Parte&& parte);

    const std::string& operator[](std::size_t fila) const { return partes_.distintos_[partes_.filas_[fila]]; }
    std::size_t size() const { return partes_.filas_.size(); }

private:
    Parte partes_;
};

}  // namespace kestravo
