#include "run/conciliar_libro.h"

#include <algorithm>
#include <filesystem>
#include <optional>

#include "conciliacion/car.h"
#include "revision/lectura.h"
#include "run/comprobar_datos.h"
#include "run/documentos_del_libro_de.h"
#include "sheet/base/fallo.h"

namespace kestravo {

namespace {

std::string_view nombre_de(RegistroPropuesta r) {
    return r == RegistroPropuesta::ventas ? "Ventas RVIE" : "Compras RCE";
}

// The proposal's documents as the matching compares them, made as each line is read so
// that nothing of the lines needs to stay: their CAR computed from their columns the way
// the workbook's are, their date as the register writes one. The first document of another
// RUC or period than the ones entered is remembered, to refuse the proposal once it has
// been read whole, as a line that cannot be read refuses it first.
class DocumentosDeLaPropuesta final : public DestinoDePropuesta {
public:
    DocumentosDeLaPropuesta(ConciliacionDelLibro& c, const DatosProceso& datos) : c_(c), datos_(datos) {}

    void reservar(std::size_t cuantos) override {
        std::vector<Documento>& documentos = c_.documentos_de_la_propuesta;
        documentos.reserve(documentos.size() + cuantos);
    }

    void agregar(const DocumentoPropuesta& d, const Propuesta& p) override {
        if (!ajeno_ && (d.ruc() != datos_.ruc || d.periodo() != datos_.periodo)) {
            ajeno_ = "La propuesta (" + p.partes[d.parte].nombre + ", línea " + std::to_string(d.linea) +
                     ") es del RUC " + std::string(d.ruc()) + " y el periodo " + std::string(d.periodo()) +
                     ", pero se indicó el RUC " + datos_.ruc + " y el periodo " + datos_.periodo + ".";
        }
        while (desde_parte_.size() <= d.parte) desde_parte_.push_back(c_.documentos_de_la_propuesta.size());
        const std::string_view tipo = d.tipo_cp_normalizado();
        const std::string_view emisor = p.registro == RegistroPropuesta::ventas
                                            ? std::string_view(datos_.ruc)
                                            : emisor_de_compra(tipo, d.numero_doc_identidad(), datos_.ruc);
        Documento x;
        x.car = codigo_car(emisor, tipo, d.serie(), d.numero());
        // Shown where it differs only: where it is the CAR, the CAR is shown.
        if (d.car_sunat() != x.car) x.car_sunat = d.car_sunat();
        x.tipo_cp = tipo;
        x.serie = d.serie();
        x.numero = d.numero();
        x.fecha_emision = texto_de_fecha(d.fecha_emision);
        x.moneda = d.moneda();
        x.tipo_cambio = d.tipo_cambio.value_or(0);
        x.base = d.base;
        x.igv = d.igv;
        x.total = d.total;
        x.anulado = d.anulado;
        x.linea = d.linea;
        c_.documentos_de_la_propuesta.push_back(std::move(x));
    }

    // Once every part is read: the parts' names as the findings give them, each document
    // pointing to its own. A part is named by its own name; by its ZIP's too where two parts
    // share one.
    void nombrar_partes() {
        const Propuesta& p = c_.propuesta;
        for (const ParteDePropuesta& parte : p.partes) {
            const bool repetido = std::count_if(p.partes.begin(), p.partes.end(), [&](const ParteDePropuesta& otra) {
                                      return otra.nombre == parte.nombre;
                                  }) > 1;
            const std::string contenedor = std::filesystem::path(parte.archivo).filename().string();
            c_.nombres_de_partes.push_back(repetido && contenedor != parte.nombre
                                               ? contenedor + "/" + parte.nombre
                                               : parte.nombre);
        }
        std::vector<Documento>& documentos = c_.documentos_de_la_propuesta;
        for (std::size_t k = 0; k < desde_parte_.size(); ++k) {
            const std::size_t hasta = k + 1 < desde_parte_.size() ? desde_parte_[k + 1] : documentos.size();
            for (std::size_t i = desde_parte_[k]; i < hasta; ++i) documentos[i].archivo = c_.nombres_de_partes[k];
        }
    }

    // A proposal of another register, RUC or period than the ones entered is not this one's.
    void comprobar() const {
        const Propuesta& p = c_.propuesta;
        if (nombre_de(p.registro) != datos_.opcion) {
            throw Fallo(TipoFallo::valor_invalido,
                        "La propuesta es del registro " + std::string(nombre_de(p.registro)) +
                            ", pero el registro elegido es " + datos_.opcion + ".");
        }
        if (ajeno_) throw Fallo(TipoFallo::valor_invalido, *ajeno_);
    }

private:
    ConciliacionDelLibro& c_;
    const DatosProceso& datos_;
    std::optional<std::string> ajeno_;
    // Where each part's documents begin: a part without any begins where the next one does.
    std::vector<std::size_t> desde_parte_;
};

}  // namespace

std::unique_ptr<ConciliacionDelLibro> conciliar_libro(DatosProceso datos,
                                                      std::span<const std::string> propuesta,
                                                      Avisos& avisos) {
    comprobar_datos(datos, false);
    std::optional<DocumentosDelLibro> libro = documentos_del_libro_de(datos, avisos);
    if (!libro) return nullptr;
    try {
        auto c = std::make_unique<ConciliacionDelLibro>(std::move(*libro), Propuesta{});
        DocumentosDeLaPropuesta documentos(*c, datos);
        c->propuesta = leer_propuesta(propuesta, documentos);
        documentos.comprobar();
        documentos.nombrar_partes();
        c->conciliacion = conciliar(c->libro.documentos(), c->documentos_de_la_propuesta,
                                    c->propuesta.registro == RegistroPropuesta::ventas
                                        ? RegistroConciliado::ventas
                                        : RegistroConciliado::compras);
        return c;
    } catch (const Fallo& f) {
        reportar_fallo(f, avisos);
    } catch (const std::exception& e) {
        reportar_fallo(Fallo(TipoFallo::error_lectura, e.what()), avisos);
    }
    return nullptr;
}

}  // namespace kestravo
