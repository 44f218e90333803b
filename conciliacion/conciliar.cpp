#include "conciliacion/conciliar.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <algorithm>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "sheet/renderizado.h"

namespace kestravo {

namespace {

// SUNAT's tolerance on an amount, in céntimos, and on a rate, in thousandths: more than
// 1.00 and more than 0.0005 apart.
constexpr std::int64_t kToleranciaMonto = 100;

std::string milesimas_a_texto(std::int64_t m) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%lld.%03lld", static_cast<long long>(m / 1000),
                  static_cast<long long>(std::llabs(m % 1000)));
    return buf;
}

bool en_soles(const Documento& d) { return d.moneda.empty() || d.moneda == "PEN"; }

// The rate a document stands at: an empty one in soles is 1.000.
std::int64_t tasa(const Documento& d) { return d.tipo_cambio == 0 && en_soles(d) ? 1000 : d.tipo_cambio; }

// The rate as a finding shows it: none where a document in another currency has none.
std::string texto_de_tasa(const Documento& d) {
    const std::int64_t t = tasa(d);
    return t == 0 ? std::string() : milesimas_a_texto(t);
}

// What a row's amounts are worth in soles, in céntimos, rounded half away from zero.
std::int64_t a_soles(std::int64_t centimos, const Documento& d) {
    if (en_soles(d) || d.tipo_cambio <= 0) return centimos;
    // A long double holds the product of any amount and rate exactly enough to round it.
    return std::llround(static_cast<long double>(centimos) * d.tipo_cambio / 1000);
}

std::vector<TotalDeTipo> totales(std::span<const Documento> documentos) {
    std::map<std::string_view, TotalDeTipo> por_tipo;
    TotalDeTipo general{.tipo_cp = "TOTAL"};
    for (const Documento& d : documentos) {
        for (TotalDeTipo* t : {&por_tipo[d.tipo_cp], &general}) {
            ++t->documentos;
            t->base += a_soles(d.base, d);
            t->igv += a_soles(d.igv, d);
            t->total += a_soles(d.total, d);
        }
    }
    std::vector<TotalDeTipo> lista;
    lista.reserve(por_tipo.size() + 1);
    for (auto& [tipo, t] : por_tipo) {
        t.tipo_cp = tipo;
        lista.push_back(std::move(t));
    }
    lista.push_back(std::move(general));
    return lista;
}

// A CAR's hash in 32 bits: equal ones are told apart by their CARs.
std::uint32_t hash_de(std::string_view car) {
    const std::uint64_t h = std::hash<std::string_view>{}(car);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
}

// Where each CAR of one side stands first. Hashes sorted with their places, rather than a
// table of whole keys: a million documents take 12 bytes each, and the equal hashes are
// told apart by their CARs.
class IndiceDeCar {
public:
    explicit IndiceDeCar(std::span<const Documento> documentos)
        : documentos_(documentos), primera_(documentos.size()), repetida_(documentos.size(), false) {
        orden_.reserve(documentos.size());
        for (std::size_t i = 0; i < documentos.size(); ++i) {
            orden_.emplace_back(hash_de(documentos[i].car), static_cast<std::uint32_t>(i));
        }
        std::sort(orden_.begin(), orden_.end());
        // Within one hash, places come in order: each takes the first earlier one of its CAR.
        for (std::size_t desde = 0; desde < orden_.size();) {
            std::size_t hasta = desde + 1;
            while (hasta < orden_.size() && orden_[hasta].first == orden_[desde].first) ++hasta;
            for (std::size_t j = desde; j < hasta; ++j) {
                const std::uint32_t i = orden_[j].second;
                primera_[i] = i;
                for (std::size_t k = desde; k < j; ++k) {
                    const std::uint32_t antes = orden_[k].second;
                    if (documentos_[antes].car == documentos_[i].car) {
                        primera_[i] = primera_[antes];
                        repetida_[primera_[i]] = true;
                        break;
                    }
                }
            }
            desde = hasta;
        }
    }

    std::size_t primera(std::size_t i) const { return primera_[i]; }
    // Whether the CAR first at `i` stands again later.
    bool repetida(std::size_t i) const { return repetida_[i]; }

    static constexpr std::uint32_t kNinguna = std::numeric_limits<std::uint32_t>::max();

    // For each place of this side where a CAR stands first, the first place of the same CAR
    // on `otro`; kNinguna where it has none, and at the later places. Both sides are walked
    // once in hash order: a search for each of a million CARs would wait on memory each time.
    std::vector<std::uint32_t> pares_en(const IndiceDeCar& otro) const {
        std::vector<std::uint32_t> par(documentos_.size(), kNinguna);
        std::size_t j = 0;
        for (std::size_t i = 0; i < orden_.size();) {
            const std::uint32_t h = orden_[i].first;
            std::size_t hasta = i;
            while (hasta < orden_.size() && orden_[hasta].first == h) ++hasta;
            while (j < otro.orden_.size() && otro.orden_[j].first < h) ++j;
            for (std::size_t k = j; k < otro.orden_.size() && otro.orden_[k].first == h; ++k) {
                const std::uint32_t suya = otro.orden_[k].second;
                if (otro.primera_[suya] != suya) continue;
                for (std::size_t m = i; m < hasta; ++m) {
                    const std::uint32_t mia = orden_[m].second;
                    if (primera_[mia] == mia && documentos_[mia].car == otro.documentos_[suya].car) par[mia] = suya;
                }
            }
            i = hasta;
        }
        return par;
    }

private:
    std::span<const Documento> documentos_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> orden_;
    std::vector<std::uint32_t> primera_;
    std::vector<bool> repetida_;
};

class Comparador {
public:
    Comparador(RegistroConciliado registro, Conciliacion& c) : registro_(registro), c_(c) {}

    void solo_en_libro(const Documento& d) {
        agregar({.clase = Clase::solo_en_libro, .libro = &d,
                 .mensaje = registro_ == RegistroConciliado::compras
                                ? "El libro tiene este comprobante y la propuesta de SUNAT no: "
                                  "agréguelo al reemplazar la propuesta, o el proveedor aún no lo "
                                  "ha informado a SUNAT"
                                : "El libro tiene este comprobante y la propuesta de SUNAT no: "
                                  "revise que se haya emitido y enviado a SUNAT"});
    }

    void solo_en_propuesta(const Documento& d) {
        agregar({.clase = Clase::solo_en_propuesta, .propuesta = &d,
                 .mensaje = registro_ == RegistroConciliado::compras
                                ? "SUNAT tiene este comprobante y el libro no: si el registro "
                                  "reemplaza la propuesta, se pierde su crédito fiscal"
                                : "SUNAT tiene este comprobante y el libro no: si el registro "
                                  "reemplaza la propuesta, esta venta queda sin declarar"});
    }

    void duplicado(const Documento& repetido, const Documento& primero, bool del_libro) {
        Hallazgo h{.clase = Clase::duplicado, .anterior = &primero};
        if (del_libro) {
            h.libro = &repetido;
            h.mensaje = "El comprobante aparece dos veces en el libro, en las filas " +
                        std::to_string(primero.fila) + " y " + std::to_string(repetido.fila) +
                        ": quite la repetida o corrija su número";
        } else {
            h.propuesta = &repetido;
            h.mensaje = "El comprobante aparece dos veces en la propuesta de SUNAT: " +
                        std::string(primero.archivo) + " línea " + std::to_string(primero.linea) +
                        " y " + std::string(repetido.archivo) + " línea " +
                        std::to_string(repetido.linea);
        }
        agregar(std::move(h));
    }

    // The pair's findings; whether it had none.
    bool comparar(const Documento& l, const Documento& p) {
        const std::size_t antes = c_.hallazgos.size();
        if (l.fecha_emision != p.fecha_emision) {
            diferencia(l, p, "fecha_emision", "La fecha de emisión", std::string(l.fecha_emision),
                       std::string(p.fecha_emision), "");
        }
        if (l.moneda != p.moneda) {
            diferencia(l, p, "moneda", "La moneda", std::string(l.moneda), std::string(p.moneda), "");
        }
        if (std::llabs(tasa(l) - tasa(p)) >= 1) {
            diferencia(l, p, "tipo_cambio", "El tipo de cambio", texto_de_tasa(l), texto_de_tasa(p), "");
        }
        // A voided document's amounts say nothing more: the workbook should carry it at 0.
        if (p.anulado) {
            if (l.total == 0) return c_.hallazgos.size() == antes;
            agregar({.clase = Clase::anulado, .libro = &l, .propuesta = &p,
                     .valor_libro = texto_de_centimos(l.total),
                     .valor_propuesta = texto_de_centimos(p.total),
                     .mensaje = "SUNAT tiene el comprobante como anulado, pero el libro lo anota "
                                "con un importe total de " + texto_de_centimos(l.total) +
                                ": si está anulado, anótelo con sus importes en 0.00"});
            return false;
        }
        // A note of another month is written with base and IGV in 0.00: compared so, and
        // the finding says why the workbook's figure is not the one typed.
        const std::string_view ajuste =
            l.en_cero_por_ajuste ? " (el libro la anota en 0.00 porque es una nota de crédito que "
                                   "modifica un comprobante de otro mes)"
                                 : "";
        const auto monto = [&](std::string_view campo, std::string_view nombre, std::int64_t a,
                               std::int64_t b, std::string_view por_ajuste) {
            if (std::llabs(a - b) <= kToleranciaMonto) return;
            diferencia(l, p, campo, nombre, texto_de_centimos(a), texto_de_centimos(b), por_ajuste);
        };
        monto("base", "La base imponible", l.base, p.base, ajuste);
        monto("igv", "El IGV", l.igv, p.igv, ajuste);
        monto("total", "El importe total", l.total, p.total, "");
        return c_.hallazgos.size() == antes;
    }

private:
    void diferencia(const Documento& l, const Documento& p, std::string_view campo,
                    std::string_view nombre, std::string valor_libro, std::string valor_propuesta,
                    std::string_view por_ajuste) {
        // A code is quoted: a blank around it is the difference more often than the code.
        const std::string comillas_a = campo == "moneda" ? "«" : "";
        const std::string comillas_b = campo == "moneda" ? "»" : "";
        // A rate that is not there is said so: an empty one reads as a slip of the message.
        const auto mostrado = [&](const std::string& valor) {
            return valor.empty() && campo == "tipo_cambio" ? std::string("ninguno")
                                                           : comillas_a + valor + comillas_b;
        };
        std::string mensaje = std::string(nombre) + " difiere: " + mostrado(valor_libro) + " en el libro" +
                              std::string(por_ajuste) + " y " + mostrado(valor_propuesta) +
                              " en la propuesta de SUNAT";
        agregar({.clase = Clase::diferencia, .libro = &l, .propuesta = &p, .campo = campo,
                 .valor_libro = std::move(valor_libro), .valor_propuesta = std::move(valor_propuesta),
                 .mensaje = std::move(mensaje)});
    }

    void agregar(Hallazgo h) { c_.hallazgos.push_back(std::move(h)); }

    RegistroConciliado registro_;
    Conciliacion& c_;
};

}  // namespace

std::string_view nombre_clase(Clase clase) {
    switch (clase) {
        case Clase::solo_en_propuesta: return "solo-en-propuesta";
        case Clase::solo_en_libro: return "solo-en-libro";
        case Clase::diferencia: return "diferencia";
        case Clase::anulado: return "anulado";
        case Clase::duplicado: return "duplicado";
    }
    return {};
}

const Documento& documento_de(const Hallazgo& h) { return h.libro ? *h.libro : *h.propuesta; }

std::string_view car_mostrado(const Hallazgo& h) {
    if (h.propuesta && !h.propuesta->car_sunat.empty()) return h.propuesta->car_sunat;
    return documento_de(h).car;
}

Conciliacion conciliar(std::span<const Documento> libro, std::span<const Documento> propuesta,
                       RegistroConciliado registro) {
    Conciliacion c;
    Comparador comparador(registro, c);

    const IndiceDeCar en_libro(libro);
    const IndiceDeCar en_propuesta(propuesta);
    const std::vector<std::uint32_t> pares = en_libro.pares_en(en_propuesta);
    std::vector<bool> emparejada(propuesta.size(), false);
    for (std::size_t i = 0; i < libro.size(); ++i) {
        const Documento& d = libro[i];
        // A later place of a CAR is a duplicate and is matched no further.
        if (const std::size_t primera = en_libro.primera(i); primera != i) {
            comparador.duplicado(d, libro[primera], true);
            continue;
        }
        const std::uint32_t par = pares[i];
        if (par == IndiceDeCar::kNinguna) {
            comparador.solo_en_libro(d);
            continue;
        }
        emparejada[par] = true;
        // A document repeated on either side has a finding: it does not coincide.
        if (comparador.comparar(d, propuesta[par]) && !en_libro.repetida(i) && !en_propuesta.repetida(par)) {
            ++c.coinciden;
        }
    }
    for (std::size_t i = 0; i < propuesta.size(); ++i) {
        if (const std::size_t primera = en_propuesta.primera(i); primera != i) {
            comparador.duplicado(propuesta[i], propuesta[primera], false);
        } else if (!emparejada[i]) {
            comparador.solo_en_propuesta(propuesta[i]);
        }
    }
    c.libro = totales(libro);
    c.propuesta = totales(propuesta);
    return c;
}

}  // namespace kestravo
