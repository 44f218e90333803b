#include "revision/revision.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "revision/perfil.h"

namespace kestravo {

namespace {

std::int64_t centimos(double soles) { return std::llround(soles * 100.0); }

std::vector<TotalPorTipo> resumir(const Contexto& c) {
    const auto base = c.columna(c.columnas.base);
    const auto igv = c.columna(c.columnas.igv);
    const auto total = c.columna(c.columnas.total);
    std::map<std::string, TotalPorTipo> por_tipo;
    TotalPorTipo general{.tipo_cp = "TOTAL"};
    for (std::size_t f = 0; f < c.filas(); ++f) {
        TotalPorTipo& t = por_tipo[c.tipo_cp(f)];
        const double factor = c.a_soles(f);
        const std::int64_t b = centimos(c.monto_en(f, base) * factor);
        const std::int64_t i = centimos(c.monto_en(f, igv) * factor);
        const std::int64_t s = centimos(c.monto_en(f, total) * factor);
        for (TotalPorTipo* destino : {&t, &general}) {
            ++destino->documentos;
            destino->base += b;
            destino->igv += i;
            destino->total += s;
        }
    }
    std::vector<TotalPorTipo> resumen;
    resumen.reserve(por_tipo.size() + 1);
    for (auto& [tipo, t] : por_tipo) {
        t.tipo_cp = tipo;
        resumen.push_back(std::move(t));
    }
    resumen.push_back(std::move(general));
    return resumen;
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

std::string texto_de_centimos(std::int64_t centimos) {
    const bool negativo = centimos < 0;
    const std::uint64_t n = negativo ? 0 - static_cast<std::uint64_t>(centimos)
                                     : static_cast<std::uint64_t>(centimos);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%s%llu.%02llu", negativo ? "-" : "",
                  static_cast<unsigned long long>(n / 100), static_cast<unsigned long long>(n % 100));
    return buf;
}

Revision revisar(const Hoja& hoja, const PerfilRevision& perfil, std::string_view ruc,
                 std::string_view periodo) {
    const Contexto contexto(hoja, perfil, ruc, periodo);
    Revision revision;
    Hallazgos hallazgos(revision.observaciones);
    for (const Regla& regla : perfil.reglas) {
        hallazgos.empezar(regla.id);
        regla.revisar(contexto, hallazgos);
    }
    // Each rule goes down the sheet: ordering by row keeps, within a row, the table's order.
    std::stable_sort(revision.observaciones.begin(), revision.observaciones.end(),
                     [](const Observacion& a, const Observacion& b) { return a.fila < b.fila; });
    revision.resumen = resumir(contexto);
    return revision;
}

}  // namespace kestravo
