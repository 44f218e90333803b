#pragma once

#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "registers/avisos.h"
#include "registers/lineas_txt.h"
#include "revision/perfil.h"
#include "sheet/hoja.h"

namespace kestravo {

using Conversion = bool (*)(Hoja& hoja, Avisos& avisos, DestinoDeLineas& destino);

// A register kind as a job uses it; the label is the key.
struct TipoRegistro {
    std::string_view etiqueta;                      // "Compras RCE", ...
    std::span<const std::string_view> columnas_texto;  // read as text by the loader
    Conversion conversion;                          // null while the kind is not available
    std::string_view codigo_archivo;                // 14 digits in the file names
    const PerfilRevision& (*revision)();             // the review's columns and rules
    std::vector<std::string_view> (*columnas_necesarias)();  // see columnas_necesarias_compras
    // Whether the conversion writes a prepared row's amounts as 0.00 by an adjustment of its
    // own (the sales credit notes of another month); null when it has none.
    bool (*anota_en_cero)(const Fila& row) = nullptr;
};

// The three kinds, in the order users see them.
std::span<const TipoRegistro> tipos_registro();

// The kind of `etiqueta`, compared exactly; nullptr for an unknown label.
const TipoRegistro* buscar_tipo_registro(std::string_view etiqueta);

// The kind of `etiqueta` a job can convert; an invalid-value Fallo for another label.
const TipoRegistro& tipo_disponible(std::string_view etiqueta);

// The kind of `etiqueta` SUNAT makes a proposal of, to reconcile with it (purchases and
// sales); an invalid-value Fallo that says so for another label.
const TipoRegistro& tipo_con_propuesta(std::string_view etiqueta);

// The first worksheet of `archivo_excel`, loaded as the kind's conversion reads it.
Hoja leer_hoja_del_registro(const TipoRegistro& tipo, const std::string& archivo_excel);

}  // namespace kestravo
