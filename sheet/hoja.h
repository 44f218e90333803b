#pragma once

// The loaded worksheet as the rest of the program reads and changes it (Hoja), and one of
// its rows (Fila).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "sheet/base/valor_celda.h"
#include "sheet/store/cell_storage.h"

namespace kestravo {

class Hoja;

// One row of a Hoja, addressed by column name. Valid while its Hoja lives unchanged
// in shape (no column added).
class Fila {
public:
    Fila(const Hoja& hoja, std::size_t indice) : hoja_(&hoja), indice_(indice) {}

    // The row's value in `nombre`; `defecto` only when the sheet has no such column.
    ValorCelda get(std::string_view nombre, ValorCelda defecto = ValorCelda::vacio()) const;
    // The row's value in `nombre`; a missing-column failure when the sheet has none.
    ValorCelda valor(std::string_view nombre) const;
    ValorCelda en(std::size_t columna) const;

    std::size_t indice() const { return indice_; }
    const Hoja& hoja() const { return *hoja_; }

private:
    const Hoja* hoja_;
    std::size_t indice_;
};

// A loaded worksheet: unique column names in sheet order and rows in sheet order,
// stored column by column.
class Hoja {
public:
    Hoja() = default;
    Hoja(Hoja&&) noexcept = default;
    Hoja& operator=(Hoja&&) noexcept = default;
    Hoja(const Hoja&) = delete;
    Hoja& operator=(const Hoja&) = delete;

    // For the loader: names must be unique, every column must hold `filas` cells. Columns
    // added later take their long blocks from `arena`, as the loaded ones may.
    Hoja(std::vector<std::string> nombres, std::vector<CellColumn> columnas, std::size_t filas,
         TextStore textos, std::shared_ptr<BlockArena> arena = nullptr);

    const std::vector<std::string>& columnas() const { return nombres_; }
    std::size_t num_filas() const { return filas_; }
    std::size_t num_columnas() const { return nombres_.size(); }

    bool tiene_columna(std::string_view nombre) const { return indice(nombre).has_value(); }
    std::optional<std::size_t> indice(std::string_view nombre) const;
    // The column's index; a missing-column failure when the sheet has none.
    std::size_t indice_requerido(std::string_view nombre) const;

    ValorCelda celda(std::size_t fila, std::size_t columna) const {
        const CellColumn& c = columnas_[columna];
        return valor_de(c.kind(fila), c.payload(fila), textos_);
    }
    Fila fila(std::size_t i) const { return Fila(*this, i); }

    // The index of `nombre`, adding it after the last column (all cells empty) if missing.
    std::size_t asegurar_columna(std::string_view nombre);
    // Every row of `nombre` gets `valor`; a missing column is added after the last one.
    void fijar_columna(std::string_view nombre, const ValorCelda& valor);
    void fijar_celda(std::size_t fila, std::size_t columna, const ValorCelda& valor);
    // Cell (`fila`, `columna`) gets what row `modelo` of the same column holds, without
    // storing its text again.
    void copiar_celda(std::size_t fila, std::size_t columna, std::size_t modelo);

    // Replaces every empty value of the sheet with `relleno`.
    friend void rellenar_vacios(Hoja& hoja, const ValorCelda& relleno);

private:
    std::uint64_t guardar(const ValorCelda& valor);

    std::vector<std::string> nombres_;
    struct HashTexto {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::size_t, HashTexto, std::equal_to<>> por_nombre_;
    std::vector<CellColumn> columnas_;
    std::size_t filas_ = 0;
    TextStore textos_;
    std::shared_ptr<BlockArena> arena_;
};

void rellenar_vacios(Hoja& hoja, const ValorCelda& relleno);

}  // namespace kestravo
