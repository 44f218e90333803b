/*
 * Works out once, when the context is built, what the rules later read of the sheet: where each
 * column is, what the register writes from it, and the codes, emission dates and repeated vouchers
 * of the rows. The order matters: columns are located first, codes and dates are read in two
 * halves and joined, and only then are the voucher keys built, since they read the joined codes.
 * The row queries then answer from those results and from the sheet's cells. Findings go out
 * through `Hallazgos`, which keeps the texts it makes in `textos_` and numbers rows as the user
 * sees them.
 */
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "registers/plantillas.h"
#include "revision/perfil.h"
#include "sheet/base/espacios.h"
#include "sheet/parallel/helper_threads.h"

namespace kestravo {

namespace {

// The period is year then month: "202603" gives March 2026. It must hold at least six characters,
// since the pointers reach that far without looking at the size. Characters that are not digits
// leave the 0 in place, which as a month is not ok().
std::chrono::year_month mes_del_periodo(std::string_view periodo) {
    int anio = 0;
    unsigned mes = 0;
    std::from_chars(periodo.data(), periodo.data() + 4, anio);
    std::from_chars(periodo.data() + 4, periodo.data() + 6, mes);
    return std::chrono::year{anio} / std::chrono::month{mes};
}

// An empty name stands for a column the profile does not have. That and a header the sheet lacks
// give the same empty result, so the code that reads a column tests one thing only.
std::optional<Ubicada> ubicar(const Hoja& hoja, std::string_view nombre) {
    if (nombre.empty()) return std::nullopt;
    if (const auto i = hoja.indice(nombre)) return Ubicada{nombre, *i};
    return std::nullopt;
}

// Columns the sheet lacks are left out, so a position in the result says nothing about the
// position in the profile.
template <class Nombres>
std::vector<Ubicada> ubicar_todas(const Hoja& hoja, const Nombres& nombres) {
    std::vector<Ubicada> columnas;
    for (const std::string_view nombre : nombres) {
        if (const auto u = ubicar(hoja, nombre)) columnas.push_back(*u);
    }
    return columnas;
}

// What the review works out of a cell depends on the cell alone (its kind and its value,
// a text by where the sheet stores it), and a code or date column repeats a few cells over
// a million rows: each distinct cell is worked out once, up to a bound.
template <class Resultado>
class PorCelda {
public:
    // A remembered cell is answered without calling `calcular`. Nothing here is locked, so each
    // thread needs an object of its own.
    template <class Calcular>
    Resultado de(const ValorCelda& v, const Calcular& calcular) {
        const Clave k = clave_de(v);
        if (const auto en = vistos_.find(k); en != vistos_.end()) return en->second;
        Resultado r = calcular(v);
        // Once full, it stops adding but still answers for the cells it holds; a column of nearly
        // all distinct cells then costs a calculation per row, not a growing map.
        if (vistos_.size() < kRecordados) vistos_.emplace(k, r);
        return r;
    }

private:
    static constexpr std::size_t kRecordados = 256;
    // The kind is part of the key because `valor` is a number's bits in one cell and a text's
    // address in another, and the two could coincide.
    struct Clave {
        ValorCelda::Tipo tipo;
        std::uint64_t valor;
        std::size_t largo;
        bool operator==(const Clave&) const = default;
    };
    struct Hash {
        std::size_t operator()(const Clave& k) const {
            return std::hash<std::uint64_t>{}(k.valor) ^ (k.largo << 8) ^ static_cast<std::size_t>(k.tipo);
        }
    };
    // Texts are compared by address and length, never by content. The same text stored twice only
    // costs a second calculation, but the sheet's texts must stay where they are while the map is
    // in use.
    static Clave clave_de(const ValorCelda& v) {
        if (!v.es(ValorCelda::Tipo::texto)) return {v.tipo(), payload_de(v), 0};
        const std::string_view t = v.como_texto();
        return {v.tipo(), reinterpret_cast<std::uintptr_t>(t.data()), t.size()};
    }
    std::unordered_map<Clave, Resultado, Hash> vistos_;
};

}  // namespace

// The period "202602" gives 1 and 28 February 2026 as its first and last day. Columns are located
// here once, so that reading a row needs an index and no search by name.
Contexto::Contexto(const Hoja& hoja_, const PerfilRevision& perfil_, std::string_view ruc_,
                   std::string_view periodo_)
    : hoja(hoja_),
      operacion(perfil_.operacion),
      ruc(ruc_),
      periodo(periodo_),
      primer_dia(mes_del_periodo(periodo_) / 1),
      ultimo_dia(mes_del_periodo(periodo_) / std::chrono::last),
      perfil(perfil_) {
    const ColumnasRevision& c = perfil.columnas;
    fecha_emision = ubicar(hoja, c.fecha_emision);
    fecha_vencimiento = ubicar(hoja, c.fecha_vencimiento);
    tipo_cp = ubicar(hoja, c.tipo_cp);
    serie_cp = ubicar(hoja, c.serie_cp);
    numero_cp = ubicar(hoja, c.numero_cp);
    tipo_doc = ubicar(hoja, c.tipo_doc);
    numero_doc = ubicar(hoja, c.numero_doc);
    contraparte = ubicar(hoja, c.contraparte);
    base = ubicar(hoja, c.base);
    igv = ubicar(hoja, c.igv);
    total = ubicar(hoja, c.total);
    moneda = ubicar(hoja, c.moneda);
    tipo_cambio = ubicar(hoja, c.tipo_cambio);
    renta_bruta = ubicar(hoja, c.renta_bruta);
    deducciones = ubicar(hoja, c.deducciones);
    renta_neta = ubicar(hoja, c.renta_neta);
    tasa_retencion = ubicar(hoja, c.tasa_retencion);
    impuesto_retenido = ubicar(hoja, c.impuesto_retenido);
    exportacion = ubicar(hoja, c.exportacion);
    isc = ubicar(hoja, c.isc);
    fechas = ubicar_todas(hoja, c.fechas);
    sumandos_total = ubicar_todas(hoja, c.sumandos_total);
    descuentos_total = ubicar_todas(hoja, c.descuentos_total);
    // Unlike the lists above, absent columns keep their place as empty entries, so position i
    // means the same here and in the profile.
    for (std::size_t i = 0; i < referencia.size(); ++i) referencia[i] = ubicar(hoja, c.referencia[i]);
    descuento_base = ubicar(hoja, c.descuento_base);
    descuento_igv = ubicar(hoja, c.descuento_igv);
    igv_del_resumen = ubicar(hoja, c.igv_del_resumen);
    // Has to come after the columns above: it reads `base`, `igv`, `total`, the discounts and both
    // lists of the total.
    ubicar_lo_escrito();

    // What the rules read of every row, worked out on both cores, half the rows each: the
    // codes and dates first, then the voucher keys, which read the codes.
    struct Mitad {
        CodigosPorFila::Parte tipos;
        CodigosPorFila::Parte documentos;
        Huellas huellas;
    };
    std::array<Mitad, 2> mitades;
    // Sized before the threads start, so each half writes only to its own elements and needs no
    // lock. Without an emission date column every row keeps the default, an empty date.
    emisiones_.resize(filas());
    run_in_ranges(filas(), 2, [this, &mitades](std::size_t desde, std::size_t hasta, std::size_t m) {
        const auto codigos = [&](const std::optional<Ubicada>& columna, std::size_t ancho,
                                 CodigosPorFila::Parte& parte) {
            // The first half takes room for the second, which is joined to it at the end:
            // nothing grows by doubling or moves to fresh pages.
            parte.reservar(m == 0 ? filas() : hasta - desde);
            if (!columna) {
                // A missing column still gives every row an empty code, so both parts cover all
                // their rows and a code can be asked for at any row.
                for (std::size_t f = desde; f < hasta; ++f) parte.agregar(std::string());
                return;
            }
            // Remembers ids rather than strings: a repeated cell is neither formatted again nor
            // searched for among the part's codes.
            PorCelda<std::uint32_t> ids;
            for (std::size_t f = desde; f < hasta; ++f) {
                parte.agregar_id(ids.de(celda(f, *columna), [&](const ValorCelda& v) {
                    return parte.id(codigo(v, ancho));
                }));
            }
        };
        // Voucher types are two digits wide and document types one: a 1 becomes "01" in the first
        // and "06" becomes "6" in the second.
        codigos(tipo_cp, 2, mitades[m].tipos);
        codigos(tipo_doc, 1, mitades[m].documentos);
        if (fecha_emision) {
            PorCelda<Fecha> por_celda;
            for (std::size_t f = desde; f < hasta; ++f) {
                emisiones_[f] = por_celda.de(celda(f, *fecha_emision), leer_fecha);
            }
        }
    });
    // Half 0 has to be joined before half 1, because `unir` appends and a code's position is its
    // row.
    for (Mitad& m : mitades) {
        tipos_.unir(std::move(m.tipos));
        tipos_documento_.unir(std::move(m.documentos));
    }
    // A second pass, started once the codes are joined: nothing writes to them any more, so both
    // threads can read them through `*this`. Each half also sorts its own keys, which leaves two
    // sorted lists to compare.
    run_in_ranges(filas(), 2, [this, &mitades](std::size_t desde, std::size_t hasta, std::size_t m) {
        agregar_huellas(*this, desde, hasta, mitades[m].huellas);
        std::sort(mitades[m].huellas.begin(), mitades[m].huellas.end());
    });
    const std::array<Huellas, 2> huellas{std::move(mitades[0].huellas), std::move(mitades[1].huellas)};
    // The second half's codes were copied by `unir`, not moved; this frees them before the search
    // for repeats.
    mitades = {};
    primera_ = primeras_apariciones(*this, huellas);
}

// Sorts the register's fields into the lists the rules go through. One field may enter several of
// them, and a column the sheet lacks enters none.
void Contexto::ubicar_lo_escrito() {
    const EscrituraDelRegistro& e = perfil.escritura;
    if (e.campos == nullptr) return;
    const auto normalizada = [&](std::string_view columna) {
        const auto lista = e.normalizadas();
        return std::find(lista.begin(), lista.end(), columna) != lista.end();
    };
    const auto agregar_monto = [&](std::string_view nombre) {
        const auto u = ubicar(hoja, nombre);
        if (!u) return;
        // The same column arrives by several ways: in purchases "BASE IMPONIBLE" is both the base
        // and a part of the total. Comparing indices keeps one entry for it.
        const bool ya = std::any_of(montos.begin(), montos.end(),
                                    [&](const Ubicada& m) { return m.indice == u->indice; });
        if (!ya) montos.push_back(*u);
    };
    for (const Campo& campo : e.campos()) {
        if (campo.render == Render::monto) agregar_monto(campo.columna);
        if (campo.render == Render::codigo || campo.render == Render::entero) {
            if (const auto u = ubicar(hoja, campo.columna)) {
                columnas_de_codigo.push_back({u->nombre, u->indice, &campo, false});
            }
        }
        // The run's own columns are left out because the run sets them on every row, whatever the
        // sheet holds.
        if (!escribe_texto(campo) || es_columna_de_la_corrida(campo.columna)) continue;
        const auto u = ubicar(hoja, campo.columna);
        if (!u) continue;
        escritas.push_back({u->nombre, u->indice, &campo, normalizada(campo.columna)});
    }
    // Amounts the register reads through a computation of its own (the sales credit-note
    // adjustment) rather than a field of their own.
    for (const std::optional<Ubicada>* u : {&base, &igv, &total, &descuento_base, &descuento_igv}) {
        if (*u) agregar_monto((*u)->nombre);
    }
    for (const Ubicada& u : sumandos_total) agregar_monto(u.nombre);
    for (const Ubicada& u : descuentos_total) agregar_monto(u.nombre);

    // Headers outside the template, the run's own aside, each with the template's column
    // it was probably meant to be.
    const auto plantilla = plantillas(e.etiqueta);
    // Without a template for this label there is nothing to compare with, so no header is taken as
    // unknown.
    if (!plantilla.empty()) {
        for (const std::string& encabezado : hoja.columnas()) {
            // Names are compared exactly here: with IGV in the template, a header "Igv" counts as
            // unknown, and `columna_parecida` then links it to IGV if the sheet has no such
            // column.
            if (recortar(encabezado).empty() || es_columna_de_la_corrida(encabezado) ||
                std::find(plantilla.begin(), plantilla.end(), encabezado) != plantilla.end()) {
                continue;
            }
            desconocidas.push_back({encabezado, columna_parecida(hoja, plantilla, encabezado)});
        }
    }
    const auto mal_nombrada = [&](std::string_view columna) {
        return std::any_of(desconocidas.begin(), desconocidas.end(),
                           [&](const Desconocida& d) { return d.parecida == columna; });
    };
    const ColumnasRevision& c = perfil.columnas;
    // Records that the total, one of its parts or one of its discounts is probably in the sheet
    // under a mistyped header, so its absence does not mean there is no such amount.
    suma_mal_nombrada = mal_nombrada(c.total) ||
                        std::any_of(c.sumandos_total.begin(), c.sumandos_total.end(), mal_nombrada) ||
                        std::any_of(c.descuentos_total.begin(), c.descuentos_total.end(), mal_nombrada);
}

// A row is empty when it has neither voucher type nor number, even if other cells are filled. With
// both columns missing there is nothing to judge by, and no row counts as empty.
bool Contexto::fila_vacia(std::size_t fila) const {
    if (!tipo_cp && !numero_cp) return false;
    return tipo(fila).empty() && !(numero_cp && lleno(celda(fila, *numero_cp)));
}

bool Contexto::monto_ilegible(std::size_t fila) const {
    return std::any_of(montos.begin(), montos.end(), [&](const Ubicada& m) {
        return texto_ilegible_como_monto(celda(fila, m));
    });
}

// `primera_` holds, for each row, the row where its voucher first appears. If primera_[9] is 4,
// row 9 repeats row 4, while row 4 points to itself and repeats nothing.
std::optional<std::size_t> Contexto::repite_a(std::size_t fila) const {
    if (fila >= primera_.size() || primera_[fila] == fila) return std::nullopt;
    return primera_[fila];
}

// The factor that takes a row's amounts to soles. With a rate of 3.745, a purchase gives 3.745, a
// sale in "PEN" gives 1 and a sale in "USD" gives 3.745; a rate of zero or less gives 1.
double Contexto::a_soles(std::size_t fila) const {
    const double tasa = monto_en(fila, tipo_cambio);
    if (tasa <= 0) return 1.0;
    if (operacion == Operacion::compra) return tasa;
    // Sales name the currency; a sheet without the column is in soles, as the register
    // writes it.
    if (!moneda) return 1.0;
    const ValorCelda m = celda(fila, *moneda);
    const bool en_soles = m.es(ValorCelda::Tipo::texto) && m.como_texto() == "PEN";
    return en_soles ? 1.0 : tasa;
}

// `fila` counts data rows from 0, and the header is row 1 for the user, so data row 0 is reported
// as row 2. The value and the message are stored in `textos_`, as the cell's text is a temporary;
// `columna` is handed on as it comes.
void Hallazgos::agregar(std::size_t fila, std::string_view columna, const ValorCelda& valor,
                        Gravedad gravedad, std::string_view mensaje) {
    const std::string_view v = textos_.guardar(valor_tal_cual(valor));
    destino_.push_back({fila + 2, columna, v, regla_, gravedad, textos_.guardar(mensaje)});
}

// Reported at row 1, the header's own. The header serves as both column and value, from a single
// stored copy.
void Hallazgos::agregar_encabezado(std::string_view encabezado, Gravedad gravedad,
                                   std::string_view mensaje) {
    const std::string_view guardado = textos_.guardar(encabezado);
    destino_.push_back({1, guardado, guardado, regla_, gravedad, textos_.guardar(mensaje)});
}

// Row 0 marks a finding about the taxpayer's data, which belongs to no row of the sheet.
void Hallazgos::agregar_contribuyente(std::string_view campo, std::string_view valor,
                                      Gravedad gravedad, std::string_view mensaje) {
    const std::string_view v = textos_.guardar(valor);
    destino_.push_back({0, campo, v, regla_, gravedad, textos_.guardar(mensaje)});
}

}  // namespace kestravo
