#include "run/conciliar_libro.h"

#include "conciliacion/car.h"
#include "revision/lectura.h"
#include "run/comprobar_datos.h"
#include "run/documentos_del_libro_de.h"
#include "sheet/base/fallo.h"
#include <algorithm>
#include <filesystem>

namespace kestravo {

namespace {

std::string_view nombre_de(RegistroPropuesta r) {
    return r == RegistroPropuesta::ventas ? "Ventas RVIE" : "Compras RCE";
}

// The proposal's documents as the matching compares them: their CAR computed from their
// columns the way the workbook's are, their date as the register writes one.
void documentos_de(ConciliacionDelLibro& c, const DatosProceso& datos) {
    const Propuesta& p = c.propuesta;
    // A part is named by its own name; by its ZIP's too where two parts share one.
    for (const ParteDePropuesta& parte : p.partes) {
        const bool repetido = std::count_if(p.partes.begin(), p.partes.end(), [&](const ParteDePropuesta& otra) {
                                  return otra.nombre == parte.nombre;
                              }) > 1;
        const std::string contenedor = std::filesystem::path(parte.archivo).filename().string();
        c.nombres_de_partes.push_back(repetido && contenedor != parte.nombre
                                          ? contenedor + "/" + parte.nombre
                                          : parte.nombre);
    }
    c.documentos_de_la_propuesta.reserve(p.documentos.size());
    for (const DocumentoPropuesta& d : p.documentos) {
        const std::string_view tipo = d.tipo_cp_normalizado();
        const std::string_view emisor = p.registro == RegistroPropuesta::ventas
                                            ? std::string_view(datos.ruc)
                                            : emisor_de_compra(tipo, d.numero_doc_identidad(), datos.ruc);
        const auto guardar = [&](const std::string& t) {
            return std::string_view(c.textos_de_la_propuesta.guardar(t), t.size());
        };
        Documento x;
        x.car = guardar(codigo_car(emisor, tipo, d.serie(), d.numero()));
        x.car_sunat = d.car_sunat();
        x.tipo_cp = tipo;
        x.serie = d.serie();
        x.numero = d.numero();
        x.fecha_emision = guardar(texto_de_fecha(d.fecha_emision));
        x.moneda = d.moneda();
        x.tipo_cambio = d.tipo_cambio.value_or(0);
        x.base = d.base;
        x.igv = d.igv;
        x.total = d.total;
        x.anulado = d.anulado;
        x.archivo = c.nombres_de_partes[d.parte];
        x.linea = d.linea;
        c.documentos_de_la_propuesta.push_back(x);
    }
}

// A proposal of another register, RUC or period than the ones entered is not this one's.
void comprobar_propuesta(const Propuesta& p, const DatosProceso& datos) {
    if (nombre_de(p.registro) != datos.opcion) {
        throw Fallo(TipoFallo::valor_invalido,
                    "La propuesta es del registro " + std::string(nombre_de(p.registro)) +
                        ", pero el registro elegido es " + datos.opcion + ".");
    }
    for (const DocumentoPropuesta& d : p.documentos) {
        if (d.ruc() == datos.ruc && d.periodo() == datos.periodo) continue;
        throw Fallo(TipoFallo::valor_invalido,
                    "La propuesta (" + p.partes[d.parte].nombre + ", línea " +
                        std::to_string(d.linea) + ") es del RUC " + std::string(d.ruc()) +
                        " y el periodo " + std::string(d.periodo()) + ", pero se indicó el RUC " +
                        datos.ruc + " y el periodo " + datos.periodo + ".");
    }
}

}  // namespace

std::unique_ptr<ConciliacionDelLibro> conciliar_libro(DatosProceso datos,
                                                      std::span<const std::string> propuesta,
                                                      Avisos& avisos) {
    comprobar_datos(datos, false);
    std::optional<DocumentosDelLibro> libro = documentos_del_libro_de(datos, avisos);
    if (!libro) return nullptr;
    try {
        auto c = std::make_unique<ConciliacionDelLibro>(std::move(*libro), leer_propuesta(propuesta));
        comprobar_propuesta(c->propuesta, datos);
        documentos_de(*c, datos);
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
