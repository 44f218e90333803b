#include "run/tipos_registro.h"

#include <array>

#include "registers/compras.h"
#include "registers/no_domiciliado.h"
#include "registers/ventas.h"
#include "revision/perfiles.h"

namespace kestravo {

namespace {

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

}  // namespace kestravo
