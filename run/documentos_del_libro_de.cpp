#include "run/documentos_del_libro_de.h"

#include <string>
#include <vector>

#include "run/comprobar_datos.h"
#include "run/sellar_hoja.h"
#include "run/tipos_registro.h"
#include "sheet/base/fallo.h"
#include "sheet/leer_hoja.h"
#include "sheet/preparaciones.h"

namespace kestravo {

namespace {

// The conversion's own diagnostic lines, held until it ends: a failure's go out with it,
// while the line that announces a register written would tell of a register that is not.
class DiagnosticosRetenidos : public Avisos {
public:
    explicit DiagnosticosRetenidos(Avisos& destino) : destino_(destino) {}
    void advertencia(TituloDeCaja titulo, std::string_view texto) override {
        soltar();
        destino_.advertencia(titulo, texto);
    }
    void error(TituloDeCaja titulo, std::string_view texto) override {
        soltar();
        destino_.error(titulo, texto);
    }
    void diagnostico(std::string_view linea) override { retenidos_.emplace_back(linea); }
    void soltar() {
        for (const std::string& l : retenidos_) destino_.diagnostico(l);
        retenidos_.clear();
    }

private:
    Avisos& destino_;
    std::vector<std::string> retenidos_;
};

}  // namespace

std::optional<DocumentosDelLibro> documentos_del_libro_de(DatosProceso datos, Avisos& avisos) {
    comprobar_datos(datos, false);
    try {
        const TipoRegistro* tipo = &tipo_con_propuesta(datos.opcion);
        Hoja hoja = leer_hoja_del_registro(*tipo, datos.archivo_excel);
        sellar_hoja(hoja, datos);
        DocumentosDelLibro documentos(
            tipo->etiqueta == "Ventas RVIE" ? RegistroConciliado::ventas : RegistroConciliado::compras,
            datos.ruc);
        documentos.reservar(hoja.num_filas());
        DiagnosticosRetenidos de_la_conversion(avisos);
        if (!tipo->conversion(hoja, de_la_conversion, documentos)) {
            de_la_conversion.soltar();
            return std::nullopt;
        }
        // Only the prepared sheet tells which rows the adjustment wrote as 0.00.
        if (tipo->anota_en_cero != nullptr) {
            documentos.marcar_en_cero(
                [&](std::size_t fila) { return tipo->anota_en_cero(hoja.fila(fila)); });
        }
        return documentos;
    } catch (const Fallo& f) {
        reportar_fallo(f, avisos);
    } catch (const std::exception& e) {
        reportar_fallo(Fallo(TipoFallo::error_lectura, e.what()), avisos);
    }
    return std::nullopt;
}

}  // namespace kestravo
