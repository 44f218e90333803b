/*
 * Tells which of two registers a header line belongs to, and at which field each datum lies.
 * reconocer_encabezado folds the names once and leer_con looks up in them the columns of each
 * table, sales and purchases. A table with none of its needed columns missing settles the
 * register; otherwise the closer one supplies the name to report. Since columns are found by name,
 * their order may differ from the table's, and names in neither table are ignored.
 */
#include "conciliacion/encabezado.h"

#include <algorithm>
#include <vector>

#include "conciliacion/decodificacion.h"

namespace kestravo {

namespace {

// One column the reader knows, as SUNAT's header of the register writes it (and as the
// other register writes the same column, where that differs).
struct Columna {
    // Kept with its accents and capitals because it is also the name handed back for messages; the
    // folding is done when comparing.
    std::string_view nombre;
    Dato dato;
    bool necesaria;
    std::string_view otro_nombre = {};
};

constexpr bool kNecesaria = true;
constexpr bool kOpcional = false;

// In the order of the header, which is the order a missing column is named in.
constexpr Columna kVentas[] = {
    {"Ruc", Dato::ruc, kNecesaria},
    {"Razon Social", Dato::nombre_contribuyente, kOpcional},
    {"Periodo", Dato::periodo, kNecesaria},
    {"CAR SUNAT", Dato::car_sunat, kOpcional},
    {"Fecha de emisión", Dato::fecha_emision, kNecesaria},
    {"Tipo CP/Doc.", Dato::tipo_cp, kNecesaria},
    {"Serie del CDP", Dato::serie, kNecesaria},
    {"Nro CP o Doc. Nro Inicial (Rango)", Dato::numero, kNecesaria},
    {"Nro Doc Identidad", Dato::numero_doc_identidad, kOpcional},
    {"Apellidos Nombres/ Razón Social", Dato::razon_social, kOpcional},
    {"BI Gravada", Dato::base, kNecesaria},
    {"Dscto BI", Dato::base, kNecesaria},
    {"IGV / IPM", Dato::igv, kNecesaria},
    {"Dscto IGV / IPM", Dato::igv, kNecesaria},
    {"Total CP", Dato::total, kNecesaria},
    {"Moneda", Dato::moneda, kNecesaria},
    {"Tipo Cambio", Dato::tipo_cambio, kNecesaria, "Tipo de Cambio"},
    {"Est. Comp", Dato::estado, kOpcional, "Est. Comp."},
};

// Base and IGV take three rows each, which fills the arrays of Encabezado::Columnas: a fourth row
// with the same Dato would be written past their end. The counterpart's document number is needed
// here, while in sales it is optional.
constexpr Columna kCompras[] = {
    {"RUC", Dato::ruc, kNecesaria},
    {"Apellidos y Nombres o Razón social", Dato::nombre_contribuyente, kOpcional},
    {"Periodo", Dato::periodo, kNecesaria},
    {"CAR SUNAT", Dato::car_sunat, kOpcional},
    {"Fecha de emisión", Dato::fecha_emision, kNecesaria},
    {"Tipo CP/Doc.", Dato::tipo_cp, kNecesaria},
    {"Serie del CDP", Dato::serie, kNecesaria},
    {"Nro CP o Doc. Nro Inicial (Rango)", Dato::numero, kNecesaria},
    {"Nro Doc Identidad", Dato::numero_doc_identidad, kNecesaria},
    {"Apellidos Nombres/ Razón  Social", Dato::razon_social, kOpcional},
    {"BI Gravado DG", Dato::base, kNecesaria},
    {"IGV / IPM DG", Dato::igv, kNecesaria},
    {"BI Gravado DGNG", Dato::base, kNecesaria},
    {"IGV / IPM DGNG", Dato::igv, kNecesaria},
    {"BI Gravado DNG", Dato::base, kNecesaria},
    {"IGV / IPM DNG", Dato::igv, kNecesaria},
    {"Total CP", Dato::total, kNecesaria},
    {"Moneda", Dato::moneda, kNecesaria},
    {"Tipo de Cambio", Dato::tipo_cambio, kNecesaria, "Tipo Cambio"},
    {"Est. Comp.", Dato::estado, kOpcional, "Est. Comp"},
};

// The outcome of trying one table. An empty primera_faltante means that every needed column was
// found; necesarias_halladas only serves to choose between two tables that both fell short.
struct Lectura {
    Encabezado encabezado;
    std::size_t necesarias_halladas = 0;
    std::string_view primera_faltante;
};

Lectura leer_con(RegistroPropuesta registro, std::span<const Columna> tabla,
                 std::span<const std::string> plegados) {
    Lectura l;
    l.encabezado.registro = registro;
    l.encabezado.columnas = static_cast<std::uint32_t>(plegados.size());
    for (const Columna& c : tabla) {
        const std::string nombre = plegar_nombre(c.nombre);
        const std::string otro = c.otro_nombre.empty() ? std::string() : plegar_nombre(c.otro_nombre);
        // Without the test for an empty otro, a header field with no name would match every column
        // that has no second name.
        const auto es_esta = [&](const std::string& p) { return p == nombre || (!otro.empty() && p == otro); };
        // Where the header repeats a name, the first field with it is taken.
        const auto donde = std::find_if(plegados.begin(), plegados.end(), es_esta);
        if (donde == plegados.end()) {
            if (c.necesaria && l.primera_faltante.empty()) l.primera_faltante = c.nombre;
            continue;
        }
        if (c.necesaria) ++l.necesarias_halladas;
        // Rows that share a Dato add to the same entry, in table order, so its indices and names
        // stay paired for the sums and the messages.
        Encabezado::Columnas& columnas = l.encabezado.datos[static_cast<std::size_t>(c.dato)];
        columnas.indices[columnas.cantidad] = static_cast<std::uint32_t>(donde - plegados.begin());
        columnas.nombres[columnas.cantidad] = c.nombre;
        ++columnas.cantidad;
    }
    return l;
}

}  // namespace

std::variant<Encabezado, ColumnaFaltante> reconocer_encabezado(std::span<const std::string> nombres) {
    std::vector<std::string> plegados;
    plegados.reserve(nombres.size());
    for (const std::string& n : nombres) plegados.push_back(plegar_nombre(n));
    const Lectura ventas = leer_con(RegistroPropuesta::ventas, kVentas, plegados);
    const Lectura compras = leer_con(RegistroPropuesta::compras, kCompras, plegados);
    // Sales go first: a header with the needed columns of both registers is read as sales.
    if (ventas.primera_faltante.empty()) return ventas.encabezado;
    if (compras.primera_faltante.empty()) return compras.encabezado;
    // A purchases header without "Moneda" has 15 needed columns of purchases and 8 of sales, so
    // the answer is the "Moneda" of purchases. A tie goes to sales: a header with no known name is
    // reported as lacking "Ruc".
    const Lectura& cercana = compras.necesarias_halladas > ventas.necesarias_halladas ? compras : ventas;
    return ColumnaFaltante{cercana.primera_faltante};
}

// Gives a view of a literal, which stays valid for the whole run.
std::string_view nombre_de_registro(RegistroPropuesta registro) {
    return registro == RegistroPropuesta::ventas ? "ventas" : "compras";
}

}  // namespace kestravo
