#include "revision/perfil.h"

#include <charconv>

namespace kestravo {

namespace {

std::chrono::year_month mes_del_periodo(std::string_view periodo) {
    int anio = 0;
    unsigned mes = 0;
    std::from_chars(periodo.data(), periodo.data() + 4, anio);
    std::from_chars(periodo.data() + 4, periodo.data() + 6, mes);
    return std::chrono::year{anio} / std::chrono::month{mes};
}

}  // namespace

Contexto::Contexto(const Hoja& hoja_, const PerfilRevision& perfil, std::string_view ruc_,
                   std::string_view periodo_)
    : hoja(hoja_),
      columnas(perfil.columnas),
      operacion(perfil.operacion),
      ruc(ruc_),
      periodo(periodo_),
      primer_dia(mes_del_periodo(periodo_) / 1),
      ultimo_dia(mes_del_periodo(periodo_) / std::chrono::last),
      moneda_(columna(perfil.columnas.moneda)),
      tipo_cambio_(columna(perfil.columnas.tipo_cambio)) {
    tipos_cp_.resize(filas());
    if (const auto tipo = columna(columnas.tipo_cp)) {
        for (std::size_t f = 0; f < filas(); ++f) tipos_cp_[f] = codigo(celda(f, *tipo), 2);
    }
    emisiones_.resize(filas());
    if (const auto emision = columna(columnas.fecha_emision)) {
        for (std::size_t f = 0; f < filas(); ++f) emisiones_[f] = leer_fecha(celda(f, *emision));
    }
}

std::optional<std::size_t> Contexto::columna(std::string_view nombre) const {
    if (nombre.empty()) return std::nullopt;
    return hoja.indice(nombre);
}

double Contexto::monto_en(std::size_t fila, std::optional<std::size_t> col) const {
    return col ? monto(celda(fila, *col)) : 0.0;
}

double Contexto::a_soles(std::size_t fila) const {
    const double tasa = monto_en(fila, tipo_cambio_);
    if (tasa <= 0) return 1.0;
    if (operacion == Operacion::compra) return tasa;
    // Sales name the currency; a sheet without the column is in soles, as the register
    // writes it.
    if (!moneda_) return 1.0;
    const ValorCelda moneda = celda(fila, *moneda_);
    const bool en_soles = moneda.es(ValorCelda::Tipo::texto) && moneda.como_texto() == "PEN";
    return en_soles ? 1.0 : tasa;
}

void Hallazgos::agregar(std::size_t fila, std::string_view columna, const ValorCelda& valor,
                        Gravedad gravedad, std::string mensaje) {
    destino_.push_back({fila + 2, std::string(columna), valor_tal_cual(valor), regla_, gravedad,
                        std::move(mensaje)});
}

void Hallazgos::agregar_contribuyente(std::string_view campo, std::string_view valor,
                                      Gravedad gravedad, std::string mensaje) {
    destino_.push_back(
        {0, std::string(campo), std::string(valor), regla_, gravedad, std::move(mensaje)});
}

}  // namespace kestravo
