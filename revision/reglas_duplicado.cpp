#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "revision/reglas.h"
#include "sheet/base/espacios.h"

namespace kestravo {

namespace {

// The cell's clean text (texto_limpio) appended to `destino`: a text cell is appended from
// where the sheet keeps it, with no string of its own.
void agregar_limpio(std::string& destino, const ValorCelda& v) {
    if (v.es(ValorCelda::Tipo::texto)) {
        destino += recortar(v.como_texto());
    } else {
        destino += texto_limpio(v);
    }
}

void en_mayusculas_desde(std::string& t, std::size_t desde) {
    for (std::size_t i = desde; i < t.size(); ++i) {
        if (t[i] >= 'a' && t[i] <= 'z') t[i] = static_cast<char>(t[i] - 'a' + 'A');
    }
}

// A number of digits only is the number they write: its leading zeros say nothing.
void sin_ceros_a_la_izquierda_desde(std::string& t, std::size_t desde) {
    if (t.size() == desde) return;
    for (std::size_t i = desde; i < t.size(); ++i) {
        if (t[i] < '0' || t[i] > '9') return;
    }
    const std::size_t ceros = t.find_first_not_of('0', desde);
    const std::size_t hasta = ceros == std::string::npos ? t.size() - 1 : ceros;
    t.erase(desde, hasta - desde);
}

// What tells one voucher from another as SUNAT tells them apart: its type, its series
// whatever the letters' case, its number as a number (F002-00018765 is F002-18765) and,
// where the register's key has one, its counterpart; into `destino` (cleared first), so
// that a million keys need no allocation of their own.
void clave(const Contexto& c, std::size_t f, std::string& destino) {
    destino.assign(c.tipo(f));
    destino += '\x1f';  // no cell text makes two keys run together across it
    if (c.serie_cp) {
        const std::size_t desde = destino.size();
        agregar_limpio(destino, c.celda(f, *c.serie_cp));
        en_mayusculas_desde(destino, desde);
    }
    destino += '\x1f';
    const std::size_t desde = destino.size();
    agregar_limpio(destino, c.celda(f, *c.numero_cp));
    sin_ceros_a_la_izquierda_desde(destino, desde);
    destino += '\x1f';
    if (c.contraparte) agregar_limpio(destino, c.celda(f, *c.contraparte));
}

}  // namespace

void agregar_huellas(const Contexto& c, std::size_t desde, std::size_t hasta, Huellas& huellas) {
    if (!c.tipo_cp || !c.numero_cp) return;
    const std::hash<std::string_view> hash;
    std::string k;
    // Room for every row at once: grown by doubling, the list would touch twice its
    // final memory, and fresh pages cost a fault each.
    huellas.reserve(huellas.size() + (hasta - desde));
    for (std::size_t f = desde; f < hasta; ++f) {
        if (c.tipo(f).empty() || !lleno(c.celda(f, *c.numero_cp))) continue;
        clave(c, f, k);
        huellas.emplace_back(hash(k), static_cast<std::uint32_t>(f));
    }
}

std::vector<std::uint32_t> primeras_apariciones(const Contexto& c, std::span<const Huellas> partes) {
    std::vector<std::uint32_t> primera(c.filas());
    for (std::size_t f = 0; f < c.filas(); ++f) primera[f] = static_cast<std::uint32_t>(f);
    // Hashes sorted with their rows, rather than a table of whole keys: a million rows
    // stay a few megabytes, and the rare equal hashes are told apart by their keys. The
    // parts are walked side by side, never merged into one more list of them: the rows
    // of one hash come out in row order, since each part's rows follow the last part's.
    std::vector<std::size_t> en(partes.size(), 0);
    std::vector<std::uint32_t> grupo;  // the rows of one hash
    std::string k;
    std::string otra;
    for (;;) {
        std::optional<std::uint64_t> hash;
        for (std::size_t p = 0; p < partes.size(); ++p) {
            if (en[p] < partes[p].size() && (!hash || partes[p][en[p]].first < *hash)) {
                hash = partes[p][en[p]].first;
            }
        }
        if (!hash) break;
        grupo.clear();
        for (std::size_t p = 0; p < partes.size(); ++p) {
            for (; en[p] < partes[p].size() && partes[p][en[p]].first == *hash; ++en[p]) {
                grupo.push_back(partes[p][en[p]].second);
            }
        }
        for (std::size_t j = 1; j < grupo.size(); ++j) {
            clave(c, grupo[j], k);
            for (std::size_t i = 0; i < j; ++i) {
                clave(c, grupo[i], otra);
                if (otra == k) {
                    primera[grupo[j]] = primera[grupo[i]];
                    break;
                }
            }
        }
    }
    return primera;
}

void revisar_duplicado(const Contexto& c, std::size_t f, Hallazgos& h) {
    const auto primera = c.repite_a(f);
    if (!primera) return;
    const std::string serie = c.serie_cp ? texto_limpio(c.celda(f, *c.serie_cp)) : std::string();
    const std::string numero = texto_limpio(c.celda(f, *c.numero_cp));
    std::string mensaje = "El comprobante " + c.tipo(f) + " " +
                          (serie.empty() ? numero : serie + "-" + numero) +
                          " ya aparece en la fila " + std::to_string(*primera + 2);
    // The taxpayer issued every sale, so the customer is no part of their key: a number
    // repeated with another customer is a mistyped number more often than a row entered
    // twice.
    const bool otro_cliente = c.operacion == Operacion::venta && c.numero_doc &&
                              texto_limpio(c.celda(f, *c.numero_doc)) !=
                                  texto_limpio(c.celda(*primera, *c.numero_doc));
    // Another day or another amount: two documents, one number mistyped; deleting a row
    // would lose a real one.
    const auto difiere = [&](const std::optional<Ubicada>& columna) {
        return columna && valor_tal_cual(c.celda(f, *columna)) != valor_tal_cual(c.celda(*primera, *columna));
    };
    if (otro_cliente) {
        mensaje += " con otro cliente: un número se emite una sola vez; corrija el número de una "
                   "de las dos filas";
    } else if (difiere(c.fecha_emision) || difiere(c.total)) {
        mensaje += " con otra fecha o importe: si son dos comprobantes, corrija el número de uno; "
                   "si es el mismo, quite una de las dos filas";
    } else {
        mensaje += ": quite una de las dos filas";
    }
    h.agregar(f, c.numero_cp->nombre, c.celda(f, *c.numero_cp), Gravedad::rechazo, mensaje);
}

}  // namespace kestravo
