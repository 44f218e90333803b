#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace kestravo {

// The texts of a review's observations, kept one after another in large blocks: a million
// observations cost their characters, not a million allocations. Blocks are freed in the
// order they were filled, so a writer that goes through the observations in order can hand
// the memory back as it goes.
class TextosDeRevision {
public:
    TextosDeRevision() = default;
    TextosDeRevision(TextosDeRevision&&) noexcept = default;
    TextosDeRevision& operator=(TextosDeRevision&&) noexcept = default;

    // A copy of `texto` that lives as long as these texts (or until its block is freed).
    std::string_view guardar(std::string_view texto);
    // Takes over `otros`' blocks, after these.
    void agregar(TextosDeRevision&& otros);
    // Frees every block filled before the one that holds `texto`.
    void liberar_antes_de(std::string_view texto);

private:
    struct Bloque {
        std::unique_ptr<char[]> datos;
        std::size_t capacidad = 0;
        std::size_t usado = 0;
    };
    std::vector<Bloque> bloques_;
    std::size_t primero_vivo_ = 0;
};

}  // namespace kestravo
