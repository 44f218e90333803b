#pragma once

#include <array>
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "revision/lectura.h"
#include "revision/revision.h"
#include "sheet/hoja.h"

namespace kestravo {

// Which of a register's columns play each part in the review. An empty name: the
// register has no such column, and the rules that need it do not apply.
struct ColumnasRevision {
    std::string_view fecha_emision{};
    std::string_view fecha_vencimiento{};
    std::span<const std::string_view> fechas{};  // every date column the conversion reads
    std::string_view tipo_cp{};
    std::string_view serie_cp{};
    std::string_view numero_cp{};
    std::string_view tipo_doc{};
    std::string_view numero_doc{};
    std::string_view contraparte{};  // the counterpart in the duplicate key
    std::string_view base{};
    std::string_view igv{};
    std::string_view total{};
    std::span<const std::string_view> sumandos_total{};
    // Typed either as positive or as negative amounts: both readings are accepted.
    std::span<const std::string_view> descuentos_total{};
    std::string_view moneda{};
    std::string_view tipo_cambio{};
    std::array<std::string_view, 4> referencia{};  // date, type, series and number
    std::string_view renta_bruta{};
    std::string_view deducciones{};
    std::string_view renta_neta{};
    std::string_view tasa_retencion{};
    std::string_view impuesto_retenido{};
};

// Purchases and sales differ in which emission dates are doubtful and in how the
// currency is told.
enum class Operacion : std::uint8_t {
    compra,  // a rate means a foreign currency; old documents may still be recorded
    venta,   // MONEDA names the currency; documents belong to their period
};

class Contexto;
class Hallazgos;

// One check, applied to every row of the sheet.
struct Regla {
    std::string_view id;
    void (*revisar)(const Contexto& contexto, Hallazgos& hallazgos);
};

struct PerfilRevision {
    ColumnasRevision columnas;
    Operacion operacion;
    std::span<const Regla> reglas;
};

// The sheet under review, with what several rules read computed once.
class Contexto {
public:
    Contexto(const Hoja& hoja, const PerfilRevision& perfil, std::string_view ruc,
             std::string_view periodo);

    const Hoja& hoja;
    const ColumnasRevision& columnas;
    Operacion operacion;
    std::string_view ruc;
    std::string_view periodo;
    std::chrono::year_month_day primer_dia;
    std::chrono::year_month_day ultimo_dia;

    std::size_t filas() const { return hoja.num_filas(); }
    // The sheet's column `nombre`; nothing for an empty name or a column it lacks.
    std::optional<std::size_t> columna(std::string_view nombre) const;
    ValorCelda celda(std::size_t fila, std::size_t columna) const { return hoja.celda(fila, columna); }
    // The amount in `columna`; 0 when the sheet lacks it.
    double monto_en(std::size_t fila, std::optional<std::size_t> columna) const;

    // TIPO CP as the register writes it ("01"); empty when the sheet lacks the column.
    const std::string& tipo_cp(std::size_t fila) const { return tipos_cp_[fila]; }
    const Fecha& fecha_emision(std::size_t fila) const { return emisiones_[fila]; }
    // What one unit of the row's currency is worth in soles.
    double a_soles(std::size_t fila) const;

private:
    std::vector<std::string> tipos_cp_;
    std::vector<Fecha> emisiones_;
    std::optional<std::size_t> moneda_;
    std::optional<std::size_t> tipo_cambio_;
};

// The observations of the rule being applied.
class Hallazgos {
public:
    explicit Hallazgos(std::vector<Observacion>& destino) : destino_(destino) {}

    void empezar(std::string_view regla) { regla_ = regla; }
    // An observation on data row `fila` (0-based) of the sheet.
    void agregar(std::size_t fila, std::string_view columna, const ValorCelda& valor,
                 Gravedad gravedad, std::string mensaje);
    // An observation on the taxpayer's data the user typed.
    void agregar_contribuyente(std::string_view campo, std::string_view valor, Gravedad gravedad,
                               std::string mensaje);

private:
    std::vector<Observacion>& destino_;
    std::string_view regla_;
};

}  // namespace kestravo
