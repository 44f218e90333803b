#include "revision/revision.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <span>
#include <string_view>

#include "revision/perfil.h"
#include "revision/reglas.h"
#include "sheet/parallel/helper_threads.h"

namespace kestravo {

namespace {

std::int64_t centimos(double soles) { return std::llround(soles * 100.0); }

// Totals of rows [desde, hasta) by TIPO CP. They are whole céntimos, so the totals of the
// halves of a sheet add up to exactly those of the whole.
using TotalesPorTipo = std::map<std::string_view, TotalPorTipo>;

// The resumen's TIPO CP of a row that has none.
constexpr std::string_view kSinTipo = "(sin tipo)";

TotalesPorTipo sumar(const Contexto& c, std::size_t desde, std::size_t hasta) {
    TotalesPorTipo por_tipo;
    const std::optional<Ubicada>& igv = c.igv_del_resumen ? c.igv_del_resumen : c.igv;
    for (std::size_t f = desde; f < hasta; ++f) {
        if (c.fila_vacia(f)) continue;  // no document: the review asks to delete the row
        const std::string& tipo = c.tipo(f);
        TotalPorTipo& t = por_tipo[tipo.empty() ? kSinTipo : std::string_view(tipo)];
        const double factor = c.a_soles(f);
        // A discount is typed as a positive or a negative amount: either way it reduces.
        const double base = c.monto_en(f, c.base) - std::fabs(c.monto_en(f, c.descuento_base));
        const double impuesto = c.monto_en(f, igv) - std::fabs(c.monto_en(f, c.descuento_igv));
        ++t.documentos;
        t.base += centimos(base * factor);
        t.igv += centimos(impuesto * factor);
        t.total += centimos(c.monto_en(f, c.total) * factor);
    }
    return por_tipo;
}

void sumar_a(TotalPorTipo& destino, const TotalPorTipo& t) {
    destino.documentos += t.documentos;
    destino.base += t.base;
    destino.igv += t.igv;
    destino.total += t.total;
}

std::vector<TotalPorTipo> resumir(const TotalesPorTipo& primera, const TotalesPorTipo& segunda) {
    TotalesPorTipo por_tipo = primera;
    for (const auto& [tipo, t] : segunda) sumar_a(por_tipo[tipo], t);
    TotalPorTipo general{.tipo_cp = "TOTAL"};
    std::vector<TotalPorTipo> resumen;
    resumen.reserve(por_tipo.size() + 1);
    for (auto& [tipo, t] : por_tipo) {
        sumar_a(general, t);
        t.tipo_cp = tipo;
        resumen.push_back(std::move(t));
    }
    resumen.push_back(std::move(general));
    return resumen;
}

// Rows [desde, hasta), row by row and, within a row, in the table's order: the
// observations come out in the order the user reads them, with nothing to sort.
void revisar_filas(const Contexto& c, std::span<const Regla> reglas, std::size_t desde,
                   std::size_t hasta, std::vector<Observacion>& observaciones,
                   TextosDeRevision& textos) {
    // Room for two observations a row is only reserved, not touched: a clean sheet costs
    // nothing, and a sheet full of faults is not copied over and over as the list grows.
    observaciones.reserve(observaciones.size() + 2 * (hasta - desde));
    Hallazgos hallazgos(observaciones, textos);
    for (std::size_t f = desde; f < hasta; ++f) {
        // A row without a document gets its one observation, not one for each thing it lacks.
        const bool vacia = c.fila_vacia(f);
        for (const Regla& regla : reglas) {
            if (regla.por_fila == nullptr || (vacia && regla.id != kFilaVacia.id)) continue;
            hallazgos.empezar(regla.id);
            regla.por_fila(c, f, hallazgos);
        }
    }
}

}  // namespace

std::string_view nombre_gravedad(Gravedad gravedad) {
    return gravedad == Gravedad::rechazo ? "rechazo" : "revisar";
}

std::size_t Revision::rechazos() const {
    return static_cast<std::size_t>(
        std::count_if(observaciones.begin(), observaciones.end(),
                      [](const Observacion& o) { return o.gravedad == Gravedad::rechazo; }));
}

Revision revisar(const Hoja& hoja, const PerfilRevision& perfil, std::string_view ruc,
                 std::string_view periodo) {
    const Contexto contexto(hoja, perfil, ruc, periodo);
    Revision revision;
    {
        Hallazgos hallazgos(revision.observaciones, revision.textos);
        for (const Regla& regla : perfil.reglas) {
            if (regla.una_vez == nullptr) continue;
            hallazgos.empezar(regla.id);
            regla.una_vez(contexto, hallazgos);
        }
    }
    // The rules only read the sheet: the other core takes the second half of the rows and
    // its totals, and the halves are joined in order. The first half's list takes the
    // second's at the end: room for both.
    revision.observaciones.reserve(revision.observaciones.size() + 2 * contexto.filas());
    std::vector<Observacion> segunda;
    TextosDeRevision textos_segunda;
    std::array<TotalesPorTipo, 2> totales;
    run_in_ranges(contexto.filas(), 2, [&](std::size_t desde, std::size_t hasta, std::size_t mitad) {
        totales[mitad] = sumar(contexto, desde, hasta);
        if (mitad == 0) {
            revisar_filas(contexto, perfil.reglas, desde, hasta, revision.observaciones, revision.textos);
            return;
        }
        revisar_filas(contexto, perfil.reglas, desde, hasta, segunda, textos_segunda);
    });
    revision.resumen = resumir(totales[0], totales[1]);

    revision.observaciones.insert(revision.observaciones.end(), segunda.begin(), segunda.end());
    std::vector<Observacion>().swap(segunda);
    revision.textos.agregar(std::move(textos_segunda));
    revision.observaciones.shrink_to_fit();
    return revision;
}

}  // namespace kestravo
