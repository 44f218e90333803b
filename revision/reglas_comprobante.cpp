#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "revision/reglas.h"

namespace kestravo {

namespace {

// The voucher types a series must be given for, in the register's four-character form.
bool lleva_serie(std::string_view tipo) {
    return tipo == "01" || tipo == "03" || tipo == "07" || tipo == "08";
}

bool modifica_otro(std::string_view tipo) {
    return tipo == "07" || tipo == "08" || tipo == "87" || tipo == "88" || tipo == "97" ||
           tipo == "98";
}

bool alfanumerico(std::string_view t) {
    return std::all_of(t.begin(), t.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    });
}

std::string falta(std::string_view columna) {
    return "Falta " + std::string(columna) + ": el campo es obligatorio";
}

}  // namespace

void revisar_requeridos(const Contexto& c, Hallazgos& h) {
    const auto tipo = c.columna(c.columnas.tipo_cp);
    const auto serie = c.columna(c.columnas.serie_cp);
    const auto numero = c.columna(c.columnas.numero_cp);
    const auto emision = c.columna(c.columnas.fecha_emision);
    for (std::size_t f = 0; f < c.filas(); ++f) {
        if (tipo && c.tipo_cp(f).empty()) {
            h.agregar(f, c.columnas.tipo_cp, c.celda(f, *tipo), Gravedad::rechazo,
                      falta(c.columnas.tipo_cp));
        }
        if (serie && lleva_serie(c.tipo_cp(f)) && !lleno(c.celda(f, *serie))) {
            h.agregar(f, c.columnas.serie_cp, c.celda(f, *serie), Gravedad::rechazo,
                      "Falta " + std::string(c.columnas.serie_cp) +
                          ": es obligatoria para el tipo de comprobante " + c.tipo_cp(f));
        }
        if (numero && !lleno(c.celda(f, *numero))) {
            h.agregar(f, c.columnas.numero_cp, c.celda(f, *numero), Gravedad::rechazo,
                      falta(c.columnas.numero_cp));
        }
        // A date that is there but unreadable has a rule of its own.
        if (emision && c.fecha_emision(f).estado == Fecha::Estado::vacia) {
            h.agregar(f, c.columnas.fecha_emision, c.celda(f, *emision), Gravedad::rechazo,
                      falta(c.columnas.fecha_emision));
        }
    }
}

void revisar_fechas_invalidas(const Contexto& c, Hallazgos& h) {
    std::vector<std::pair<std::string_view, std::size_t>> columnas;
    for (const std::string_view nombre : c.columnas.fechas) {
        if (const auto i = c.columna(nombre)) columnas.emplace_back(nombre, *i);
    }
    for (std::size_t f = 0; f < c.filas(); ++f) {
        for (const auto& [nombre, i] : columnas) {
            const ValorCelda v = c.celda(f, i);
            if (leer_fecha(v).estado != Fecha::Estado::invalida) continue;
            h.agregar(f, nombre, v, Gravedad::rechazo,
                      "La fecha " + valor_tal_cual(v) +
                          " no es válida: escríbala como fecha o como dd/mm/aaaa");
        }
    }
}

void revisar_fecha_en_periodo(const Contexto& c, Hallazgos& h) {
    using namespace std::chrono;
    const auto emision = c.columna(c.columnas.fecha_emision);
    if (!emision) return;
    const year_month_day antiguedad_maxima = c.primer_dia - years{1};
    for (std::size_t f = 0; f < c.filas(); ++f) {
        const Fecha& fecha = c.fecha_emision(f);
        if (!fecha.valida()) continue;
        const std::string dia = texto_de_fecha(fecha.dia);
        if (fecha.dia > c.ultimo_dia) {
            h.agregar(f, c.columnas.fecha_emision, c.celda(f, *emision), Gravedad::rechazo,
                      "La fecha de emisión " + dia + " es posterior al periodo " +
                          std::string(c.periodo) + ": no puede pasar del " +
                          texto_de_fecha(c.ultimo_dia));
        } else if (c.operacion == Operacion::venta && fecha.dia < c.primer_dia) {
            h.agregar(f, c.columnas.fecha_emision, c.celda(f, *emision), Gravedad::revisar,
                      "La fecha de emisión " + dia + " es anterior al periodo " +
                          std::string(c.periodo) + ": revise si la venta es de este periodo");
        } else if (c.operacion == Operacion::compra && fecha.dia < antiguedad_maxima) {
            h.agregar(f, c.columnas.fecha_emision, c.celda(f, *emision), Gravedad::revisar,
                      "La fecha de emisión " + dia + " tiene más de 12 meses antes del periodo " +
                          std::string(c.periodo) + ": revise si aún puede anotarse");
        }
    }
}

void revisar_vencimiento(const Contexto& c, Hallazgos& h) {
    const auto vencimiento = c.columna(c.columnas.fecha_vencimiento);
    if (!vencimiento || !c.columna(c.columnas.fecha_emision)) return;
    for (std::size_t f = 0; f < c.filas(); ++f) {
        const Fecha& emision = c.fecha_emision(f);
        if (!emision.valida()) continue;
        const ValorCelda v = c.celda(f, *vencimiento);
        const Fecha vence = leer_fecha(v);
        if (!vence.valida() || vence.dia >= emision.dia) continue;
        h.agregar(f, c.columnas.fecha_vencimiento, v, Gravedad::revisar,
                  "La fecha de vencimiento " + texto_de_fecha(vence.dia) +
                      " es anterior a la fecha de emisión " + texto_de_fecha(emision.dia));
    }
}

void revisar_serie(const Contexto& c, Hallazgos& h) {
    const auto serie = c.columna(c.columnas.serie_cp);
    if (!serie) return;
    for (std::size_t f = 0; f < c.filas(); ++f) {
        if (!lleva_serie(c.tipo_cp(f))) continue;
        const ValorCelda v = c.celda(f, *serie);
        const std::string s = texto_limpio(v);
        if (s.empty() || (s.size() == 4 && alfanumerico(s))) continue;  // a missing one: requerido
        h.agregar(f, c.columnas.serie_cp, v, Gravedad::revisar,
                  "La serie " + s + " no parece válida: debe tener 4 letras o dígitos (como F001)");
    }
}

void revisar_referencia(const Contexto& c, Hallazgos& h) {
    std::vector<std::pair<std::string_view, std::size_t>> columnas;
    for (const std::string_view nombre : c.columnas.referencia) {
        if (const auto i = c.columna(nombre)) columnas.emplace_back(nombre, *i);
    }
    const std::string_view fecha = c.columnas.referencia[0];
    for (std::size_t f = 0; f < c.filas(); ++f) {
        if (!modifica_otro(c.tipo_cp(f))) continue;
        for (const auto& [nombre, i] : columnas) {
            const ValorCelda v = c.celda(f, i);
            // An unreadable date is not a missing one: it has a rule of its own.
            const bool falta_dato =
                nombre == fecha ? leer_fecha(v).estado == Fecha::Estado::vacia : !lleno(v);
            if (!falta_dato) continue;
            h.agregar(f, nombre, v, Gravedad::rechazo,
                      "Falta " + std::string(nombre) + ": el comprobante de tipo " + c.tipo_cp(f) +
                          " debe indicar la fecha, el tipo, la serie y el número del "
                          "comprobante que modifica");
        }
    }
}

void revisar_duplicados(const Contexto& c, Hallazgos& h) {
    const auto numero = c.columna(c.columnas.numero_cp);
    if (!c.columna(c.columnas.tipo_cp) || !numero) return;
    const auto serie = c.columna(c.columnas.serie_cp);
    const auto contraparte = c.columna(c.columnas.contraparte);
    const auto parte = [&](std::size_t f, std::optional<std::size_t> col) {
        return col ? texto_limpio(c.celda(f, *col)) : std::string();
    };
    struct Clave {
        std::string serie, numero, contraparte;
        bool operator==(const Clave&) const = default;
    };
    const auto clave = [&](std::size_t f) {
        return Clave{parte(f, serie), parte(f, numero), parte(f, contraparte)};
    };
    // Hashes sorted with their rows, rather than a table of whole keys: a million rows
    // stay a few megabytes, and the rare equal hashes are told apart by their keys.
    std::vector<std::pair<std::uint64_t, std::uint32_t>> huellas;
    huellas.reserve(c.filas());
    for (std::size_t f = 0; f < c.filas(); ++f) {
        const Clave k = clave(f);
        if (c.tipo_cp(f).empty() || k.numero.empty()) continue;
        const std::hash<std::string> hash;
        std::uint64_t x = hash(c.tipo_cp(f));
        for (const std::string* p : {&k.serie, &k.numero, &k.contraparte}) {
            x = (x ^ hash(*p)) * 0x100000001b3ULL + p->size();
        }
        huellas.emplace_back(x, static_cast<std::uint32_t>(f));
    }
    std::sort(huellas.begin(), huellas.end());
    std::vector<std::pair<std::uint32_t, std::uint32_t>> repetidas;  // (row, first row)
    for (std::size_t i = 0; i < huellas.size();) {
        std::size_t fin = i + 1;
        while (fin < huellas.size() && huellas[fin].first == huellas[i].first) ++fin;
        for (std::size_t j = i + 1; j < fin; ++j) {
            const std::uint32_t fila = huellas[j].second;
            const Clave k = clave(fila);
            for (std::size_t p = i; p < j; ++p) {
                const std::uint32_t anterior = huellas[p].second;
                if (c.tipo_cp(anterior) == c.tipo_cp(fila) && clave(anterior) == k) {
                    repetidas.emplace_back(fila, anterior);
                    break;
                }
            }
        }
        i = fin;
    }
    std::sort(repetidas.begin(), repetidas.end());
    for (const auto& [fila, primera] : repetidas) {
        const Clave k = clave(fila);
        h.agregar(fila, c.columnas.numero_cp, c.celda(fila, *numero), Gravedad::rechazo,
                  "El comprobante " + c.tipo_cp(fila) + " " +
                      (k.serie.empty() ? k.numero : k.serie + "-" + k.numero) +
                      " ya aparece en la fila " + std::to_string(primera + 2) +
                      ": quite una de las dos filas");
    }
}

}  // namespace kestravo
