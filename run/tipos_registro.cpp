/*
 * Holds the fixed table that ties each register label to its text columns, conversion, file code
 * and review, together with the lookups over it. The lookups build on one another: the one for
 * proposals calls the one for convertible kinds, which calls the plain search, and the first two
 * turn a miss into a Fallo. What they return points into the static table, so callers never own a
 * kind.
 */
#include "run/tipos_registro.h"

#include <array>
#include <string>
#include <vector>

#include "registers/compras.h"
#include "registers/no_domiciliado.h"
#include "registers/ventas.h"
#include "revision/perfiles.h"
#include "sheet/base/fallo.h"
#include "sheet/leer_hoja.h"

namespace kestravo {

namespace {

// The spans in kTipos point at this array instead of copying it, so it must live as long as the
// table.
constexpr std::array<std::string_view, 1> kNumeroDoc = {"NUMERO DOC."};

const std::array<TipoRegistro, 3> kTipos = {{
    {"Compras RCE", kNumeroDoc, generar_compras, "00080400021112", revision_compras,
     columnas_necesarias_compras},
    {"No domiciliados", {}, generar_no_domiciliado, "00080500001112", revision_no_domiciliado,
     columnas_necesarias_no_domiciliado},
    {"Ventas RVIE", kNumeroDoc, generar_ventas, "00140400021112", revision_ventas,
     columnas_necesarias_ventas, ventas_anota_en_cero},
}};

}  // namespace

std::span<const TipoRegistro> tipos_registro() { return kTipos; }

const TipoRegistro* buscar_tipo_registro(std::string_view etiqueta) {
    for (const TipoRegistro& t : kTipos) {
        if (t.etiqueta == etiqueta) return &t;
    }
    return nullptr;
}

const TipoRegistro& tipo_disponible(std::string_view etiqueta) {
    const TipoRegistro* tipo = buscar_tipo_registro(etiqueta);
    if (tipo == nullptr || tipo->conversion == nullptr) {
        throw Fallo(TipoFallo::valor_invalido,
                    "El tipo de registro '" + std::string(etiqueta) + "' no está disponible.");
    }
    return *tipo;
}

const TipoRegistro& tipo_con_propuesta(std::string_view etiqueta) {
    const TipoRegistro& tipo = tipo_disponible(etiqueta);
    // The table has no field for this, so a further kind with a proposal has to be added to this
    // condition.
    if (tipo.etiqueta != "Compras RCE" && tipo.etiqueta != "Ventas RVIE") {
        throw Fallo(TipoFallo::valor_invalido,
                    "SUNAT no hace propuesta del registro '" + std::string(etiqueta) +
                        "': solo se concilian Compras RCE y Ventas RVIE.");
    }
    return tipo;
}

Hoja leer_hoja_del_registro(const TipoRegistro& tipo, const std::string& archivo_excel) {
    // A kind without text columns, such as "No domiciliados", passes an empty list.
    const std::vector<std::string> columnas_texto(tipo.columnas_texto.begin(), tipo.columnas_texto.end());
    return leer_hoja(archivo_excel, columnas_texto);
}

}  // namespace kestravo
