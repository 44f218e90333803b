#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "sheet/valor_celda.h"

namespace kestravo {

// Text bytes kept in large blocks that never move, so a view handed out stays valid
// for the store's lifetime (also when the store itself is moved).
class TextStore {
public:
    using Id = std::uint32_t;

    TextStore() = default;
    TextStore(TextStore&&) noexcept = default;
    TextStore& operator=(TextStore&&) noexcept = default;
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;

    // Copies the text into the store and returns its id.
    Id agregar(std::string_view texto);
    std::string_view texto(Id id) const { return vistas_[id]; }
    std::size_t cantidad() const { return vistas_.size(); }

private:
    std::string_view copiar(std::string_view texto);

    std::vector<std::unique_ptr<char[]>> bloques_;
    std::size_t libre_ = 0;  // bytes left in the last block
    char* cursor_ = nullptr;
    std::vector<std::string_view> vistas_;
};

// One column of compact cells: a kind byte and an 8-byte payload per cell. The payload
// of a text is its TextStore id, of a real its bit pattern, of a date its microseconds.
struct CellColumn {
    std::vector<ValorCelda::Tipo> tipos;
    std::vector<std::uint64_t> datos;

    std::size_t size() const { return tipos.size(); }
    void resize(std::size_t n) {
        tipos.resize(n, ValorCelda::Tipo::vacio);
        datos.resize(n, 0);
    }
};

// Payload of a value whose text is already in the store (or that has none).
std::uint64_t payload_de(const ValorCelda& v, TextStore::Id id_texto = 0);
ValorCelda valor_de(ValorCelda::Tipo tipo, std::uint64_t payload, const TextStore& textos);

}  // namespace kestravo
