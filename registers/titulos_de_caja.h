#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace kestravo {

// The title of every message box the program shows, the converter's printed ones too. The
// boxes take their titles from this one table, and the user's guide is held to it.
enum class TituloDeCaja : std::uint8_t {
    atencion,
    error,
    error_critico,
    exito,
    archivo_no_encontrado,
    error_de_datos,         // a purchases row the conversion refuses
    error_no_domiciliados,  // a non-domiciled row, likewise
    error_en_ventas,        // a sales row, likewise
};

struct TituloEscrito {
    TituloDeCaja titulo;
    std::string_view texto;
};

inline constexpr std::array<TituloEscrito, 8> kTitulosDeCaja = {{
    {TituloDeCaja::atencion, "Atención"},
    {TituloDeCaja::error, "Error"},
    {TituloDeCaja::error_critico, "Error Crítico"},
    {TituloDeCaja::exito, "Éxito"},
    {TituloDeCaja::archivo_no_encontrado, "Archivo No Encontrado"},
    {TituloDeCaja::error_de_datos, "Error de Datos"},
    {TituloDeCaja::error_no_domiciliados, "Error No Domiciliados"},
    {TituloDeCaja::error_en_ventas, "Error en Ventas"},
}};

constexpr std::string_view texto_de(TituloDeCaja titulo) {
    return kTitulosDeCaja[static_cast<std::size_t>(titulo)].texto;
}

// The table is indexed by the title itself.
constexpr bool titulos_en_orden() {
    for (std::size_t i = 0; i < kTitulosDeCaja.size(); ++i) {
        if (static_cast<std::size_t>(kTitulosDeCaja[i].titulo) != i) return false;
    }
    return true;
}
static_assert(titulos_en_orden());

}  // namespace kestravo
