#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "conciliacion/propuesta.h"

namespace kestravo {

// What the reader takes from a proposal's line. The base and the IGV are sums of columns.
enum class Dato : std::uint8_t {
    ruc,
    nombre_contribuyente,  // the taxpayer's name: where a stray separator may lie
    periodo,
    car_sunat,
    fecha_emision,
    tipo_cp,
    serie,
    numero,
    numero_doc_identidad,
    razon_social,  // the counterpart's name: the other place a stray separator may lie
    base,
    igv,
    total,
    moneda,
    tipo_cambio,
    estado,
};
inline constexpr std::size_t kDatos = 16;

// Where a header holds each datum: up to three columns, in header order, with the names
// the messages give them.
struct Encabezado {
    struct Columnas {
        std::array<std::uint32_t, 3> indices{};
        std::array<std::string_view, 3> nombres{};
        std::uint8_t cantidad = 0;
    };

    RegistroPropuesta registro = RegistroPropuesta::ventas;
    std::uint32_t columnas = 0;  // fields of the header line
    bool termina_en_separador = false;  // and then, most likely, every line too
    std::array<Columnas, kDatos> datos{};

    const Columnas& de(Dato d) const { return datos[static_cast<std::size_t>(d)]; }
    bool tiene(Dato d) const { return de(d).cantidad > 0; }
};

// The needed column a header lacks, named as SUNAT's header writes it.
struct ColumnaFaltante {
    std::string_view nombre;
};

// The register whose columns the header line's names (UTF-8) hold, compared without case,
// accents or runs of blanks; or, when neither register's needed columns are all there, the
// first one missing from the register the header is closer to.
std::variant<Encabezado, ColumnaFaltante> reconocer_encabezado(std::span<const std::string> nombres);

// "ventas" or "compras".
std::string_view nombre_de_registro(RegistroPropuesta registro);

}  // namespace kestravo
