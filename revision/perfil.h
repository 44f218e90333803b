#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "revision/codigos_por_fila.h"
#include "revision/lectura.h"
#include "registers/diseno_registro.h"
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
    std::string_view exportacion{};  // an export invoice's amount: its customer has no RUC
    std::string_view isc{};          // part of the base the IGV is worked out on
    // The resumen's own columns: the discounts that reduce base and IGV, and the IGV when
    // it is not the `igv` the rules check.
    std::string_view descuento_base{};
    std::string_view descuento_igv{};
    std::string_view igv_del_resumen{};
};

// Purchases and sales differ in which emission dates are doubtful and in how the
// currency is told.
enum class Operacion : std::uint8_t {
    compra,  // a rate means a foreign currency; old documents may still be recorded
    venta,   // MONEDA names the currency; documents belong to their period
};

class Contexto;
class Hallazgos;

// One check. Most look at one row at a time and are applied to every row; a few look at the
// taxpayer's data once.
struct Regla {
    std::string_view id;
    void (*por_fila)(const Contexto& contexto, std::size_t fila, Hallazgos& hallazgos) = nullptr;
    void (*una_vez)(const Contexto& contexto, Hallazgos& hallazgos) = nullptr;
};

constexpr Regla por_fila(std::string_view id, void (*f)(const Contexto&, std::size_t, Hallazgos&)) {
    return {.id = id, .por_fila = f};
}
constexpr Regla una_vez(std::string_view id, void (*f)(const Contexto&, Hallazgos&)) {
    return {.id = id, .una_vez = f};
}

// What the register's conversion makes of the sheet, for the checks of what it would not
// carry as typed: read from the register itself, never restated here.
struct EscrituraDelRegistro {
    std::string_view etiqueta;                            // its template's label
    std::span<const Campo> (*campos)();                   // its record layout
    std::span<const std::string_view> (*normalizadas)();  // text columns its preparation normalises
    std::vector<std::string_view> (*necesarias)();        // the columns it cannot do without
};

struct PerfilRevision {
    ColumnasRevision columnas;
    Operacion operacion;
    std::span<const Regla> reglas;
    EscrituraDelRegistro escritura;
};

// A column whose cell's text the register writes, with the field that writes it.
struct ColumnaEscrita {
    std::string_view nombre;
    std::size_t indice;
    const Campo* campo;
    bool normalizada;
};

// A column the rules read, by its name and its place in the sheet.
struct Ubicada {
    std::string_view nombre;
    std::size_t indice;
};

// The sheet under review, its columns found once, and what several rules read computed once.
class Contexto {
public:
    Contexto(const Hoja& hoja, const PerfilRevision& perfil, std::string_view ruc,
             std::string_view periodo);

    const Hoja& hoja;
    Operacion operacion;
    std::string_view ruc;
    std::string_view periodo;
    std::chrono::year_month_day primer_dia;
    std::chrono::year_month_day ultimo_dia;

    // The register's columns that the sheet has; nothing for one it lacks.
    std::optional<Ubicada> fecha_emision, fecha_vencimiento, tipo_cp, serie_cp, numero_cp,
        tipo_doc, numero_doc, contraparte, base, igv, total, moneda, tipo_cambio, renta_bruta,
        deducciones, renta_neta, tasa_retencion, impuesto_retenido;
    std::optional<Ubicada> exportacion, isc;
    std::vector<Ubicada> fechas;
    std::vector<Ubicada> sumandos_total;
    std::vector<Ubicada> descuentos_total;
    std::array<std::optional<Ubicada>, 4> referencia;  // date, type, series and number
    std::optional<Ubicada> descuento_base, descuento_igv, igv_del_resumen;
    // What the register writes that the user typed: its text columns (the ones the run
    // stamps left out) and every amount it reads.
    std::vector<ColumnaEscrita> escritas;
    std::vector<Ubicada> montos;
    std::vector<ColumnaEscrita> columnas_de_codigo;  // the fields it writes as whole numbers
    // The sheet's headers that are no column of the register's template, each with the
    // missing template column it begins like (empty when none).
    struct Desconocida {
        std::string_view encabezado;
        std::string_view parecida;
    };
    std::vector<Desconocida> desconocidas;
    // A column the amount rules add up is missing because a header names it otherwise
    // («IGV 18%»): the unknown header is the finding, not a total off on every row.
    bool suma_mal_nombrada = false;
    const PerfilRevision& perfil;

    std::size_t filas() const { return hoja.num_filas(); }
    ValorCelda celda(std::size_t fila, const Ubicada& columna) const {
        return hoja.celda(fila, columna.indice);
    }
    // The amount in `columna`; 0 when the sheet lacks it.
    double monto_en(std::size_t fila, const std::optional<Ubicada>& columna) const {
        return columna ? monto(celda(fila, *columna)) : 0.0;
    }

    // TIPO CP as the register writes it ("01"); empty when the sheet lacks the column.
    const std::string& tipo(std::size_t fila) const { return tipos_[fila]; }
    // TIPO DOC. as a one-digit code ("6"); empty when the sheet lacks the column.
    const std::string& tipo_documento(std::size_t fila) const { return tipos_documento_[fila]; }
    const Fecha& emision(std::size_t fila) const { return emisiones_[fila]; }
    // The first row (0-based) with the same voucher and counterpart, if an earlier one has them.
    std::optional<std::size_t> repite_a(std::size_t fila) const;
    // What one unit of the row's currency is worth in soles.
    double a_soles(std::size_t fila) const;
    // A row with neither TIPO CP nor NUMERO CP: an empty row or a totals row, which the
    // register would still write a line for.
    bool fila_vacia(std::size_t fila) const;
    // Whether an amount cell of the row holds a text the register cannot read as a number
    // (it would write 0.00 for it).
    bool monto_ilegible(std::size_t fila) const;

private:
    void ubicar_lo_escrito();

    CodigosPorFila tipos_;
    CodigosPorFila tipos_documento_;
    std::vector<Fecha> emisiones_;
    std::vector<std::uint32_t> primera_;  // per row: the row it repeats, or itself
};

// The observations a part of the review finds, with their texts.
class Hallazgos {
public:
    Hallazgos(std::vector<Observacion>& destino, TextosDeRevision& textos)
        : destino_(destino), textos_(textos) {}

    void empezar(std::string_view regla) { regla_ = regla; }
    // An observation on data row `fila` (0-based) of the sheet, in column `columna` (a name
    // of the register's table).
    void agregar(std::size_t fila, std::string_view columna, const ValorCelda& valor,
                 Gravedad gravedad, std::string_view mensaje);
    // An observation on a header of the sheet (row 1), the header being the sheet's own text.
    void agregar_encabezado(std::string_view encabezado, Gravedad gravedad, std::string_view mensaje);
    // An observation on the taxpayer's data the user typed.
    void agregar_contribuyente(std::string_view campo, std::string_view valor, Gravedad gravedad,
                               std::string_view mensaje);

private:
    std::vector<Observacion>& destino_;
    TextosDeRevision& textos_;
    std::string_view regla_;
};

// For the duplicate rule: the hashed voucher keys of rows [desde, hasta) (rows without a
// type or a number have none), appended to `huellas` with their rows; then, from the
// parts of the sheet, each sorted (by hash, then row) and given in row order, the row
// each row repeats (its own index when none).
using Huellas = std::vector<std::pair<std::uint64_t, std::uint32_t>>;
void agregar_huellas(const Contexto& c, std::size_t desde, std::size_t hasta, Huellas& huellas);
std::vector<std::uint32_t> primeras_apariciones(const Contexto& c, std::span<const Huellas> partes);

}  // namespace kestravo
