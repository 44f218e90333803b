#include "conciliacion/documentos_del_libro.h"

#include <array>

#include "conciliacion/car.h"
#include "conciliacion/valores.h"

namespace kestravo {

namespace {

static_assert(sizeof(Documento) <= 136, "two million documents are held at once");

// Where a register line holds what the reconciliation compares, by field number as the
// layouts number them; SUNAT splits the base and the IGV over several fields.
struct Posiciones {
    std::size_t fecha, tipo, serie, numero;
    std::size_t proveedor;  // 0: the issuer is always the taxpayer
    std::array<std::size_t, 3> bases, igvs;
    std::size_t total, moneda, tipo_cambio;
    std::size_t campos;
};

constexpr Posiciones kVentas{.fecha = 5, .tipo = 7, .serie = 8, .numero = 9, .proveedor = 0,
                             .bases = {15, 16, 0}, .igvs = {17, 18, 0}, .total = 26,
                             .moneda = 27, .tipo_cambio = 28, .campos = 33};
constexpr Posiciones kCompras{.fecha = 5, .tipo = 7, .serie = 8, .numero = 10, .proveedor = 13,
                              .bases = {15, 17, 19}, .igvs = {16, 18, 20}, .total = 25,
                              .moneda = 26, .tipo_cambio = 27, .campos = 37};

// A register line writes its amounts and rates as a proposal does: read them the same way.
// Its empty fields are no amount and no rate.
std::int64_t centimos_de(std::string_view texto) { return leer_centimos(texto).value_or(0); }
std::int32_t milesimas_de(std::string_view texto) {
    return texto.empty() ? 0 : leer_milesimas(texto).value_or(0);
}

}  // namespace

DocumentosDelLibro::DocumentosDelLibro(RegistroConciliado registro, std::string ruc)
    : registro_(registro), ruc_(std::move(ruc)) {}

void DocumentosDelLibro::marcar_en_cero(const std::function<bool(std::size_t)>& anota_en_cero) {
    for (Documento& d : documentos_) d.en_cero_por_ajuste = anota_en_cero(d.fila - 2);
}

void DocumentosDelLibro::agregar(std::string_view lineas, std::size_t cantidad) {
    const Posiciones& p = registro_ == RegistroConciliado::ventas ? kVentas : kCompras;
    std::array<std::string_view, 64> campos{};
    for (std::size_t n = 0; n < cantidad; ++n) {
        const std::size_t fin = lineas.find("\r\n");
        const std::string_view linea = lineas.substr(0, fin);
        lineas.remove_prefix(fin == std::string_view::npos ? lineas.size() : fin + 2);
        const std::size_t fila = filas_++;
        // Field k (from 1) at campos[k].
        std::size_t k = 1;
        for (std::size_t desde = 0;; ++k) {
            const std::size_t barra = linea.find('|', desde);
            if (k < campos.size()) campos[k] = linea.substr(desde, barra - desde);
            if (barra == std::string_view::npos) break;
            desde = barra + 1;
        }
        if (k < p.campos) continue;  // not a line of this register: nothing to read
        // A register zero-fills an empty TIPO CP: «00» names no type either.
        const bool sin_tipo = campos[p.tipo].find_first_not_of('0') == std::string_view::npos;
        if (sin_tipo && campos[p.numero].empty()) continue;

        Documento d;
        const std::string_view tipo = campos[p.tipo];
        const std::string_view emisor =
            p.proveedor == 0 ? std::string_view(ruc_) : emisor_de_compra(tipo, campos[p.proveedor], ruc_);
        d.car = codigo_car(emisor, tipo, campos[p.serie], campos[p.numero]);
        d.tipo_cp = tipo;
        d.serie = campos[p.serie];
        d.numero = campos[p.numero];
        d.fecha_emision = campos[p.fecha];
        d.moneda = campos[p.moneda];
        for (const std::size_t b : p.bases) {
            if (b != 0) d.base += centimos_de(campos[b]);
        }
        for (const std::size_t i : p.igvs) {
            if (i != 0) d.igv += centimos_de(campos[i]);
        }
        d.total = centimos_de(campos[p.total]);
        d.tipo_cambio = milesimas_de(campos[p.tipo_cambio]);
        d.fila = fila + 2;  // the header is row 1
        documentos_.push_back(std::move(d));
    }
}

}  // namespace kestravo
