#include "run/procesar.h"

#include <algorithm>
#include <future>
#include <memory>
#include <optional>
#include <stop_token>
#include <system_error>
#include <string>
#include <vector>

#include "platform/memoria.h"
#include "revision/revision.h"
#include "run/comprobar_datos.h"
#include "run/escribir_revision.h"
#include "run/escritura.h"
#include "run/registro_en_disco.h"
#include "run/rutas_salida.h"
#include "run/sellar_hoja.h"
#include "run/tipos_registro.h"
#include "sheet/base/fallo.h"
#include "sheet/leer_hoja.h"
#include "sheet/parallel/helper_threads.h"

namespace kestravo {

namespace {

using ArchivoPreparado = std::unique_ptr<RevisionPreparada>;

// The review's workbook is written on another thread while the register is converted, and
// takes its place beside it only once the TXT and the ZIP exist. It never decides the
// conversion: a report that cannot be written is one diagnostic line.
class Informe {
public:
    Informe(Revision revision, std::string ruta)
        : observaciones_(revision.observaciones.size()),
          rechazos_(revision.rechazos()),
          ruta_(std::move(ruta)),
          revision_(std::move(revision)) {
        try {
            // The review leaves its member only once the thread runs: when no thread can be
            // started it is still here, to be written at the end.
            escritura_ = std::async(std::launch::async, [this, parar = parar_.get_token()] {
                return preparar_revision(std::move(revision_), ruta_, parar);
            });
        } catch (const std::system_error&) {
        }
    }
    Informe(const Informe&) = delete;
    Informe& operator=(const Informe&) = delete;
    // A conversion that failed: the report is dropped as soon as the writer notices.
    ~Informe() { parar_.request_stop(); }

    void confirmar(ResultadoProceso& resultado, Avisos& avisos) {
        resultado.observaciones = observaciones_;
        resultado.rechazos = rechazos_;
        try {
            ArchivoPreparado archivo = escritura_.valid()
                                           ? escritura_.get()
                                           : preparar_revision(std::move(revision_), ruta_);
            if (!archivo) return;
            archivo->confirmar();
            resultado.ruta_revision = ruta_;
        } catch (const std::exception& e) {
            avisos.diagnostico("No se pudo escribir la revisión: " + std::string(e.what()));
        }
    }

private:
    std::size_t observaciones_;
    std::size_t rechazos_;
    std::string ruta_;
    Revision revision_;
    std::stop_source parar_;
    // Last, so that it is the first to go: its destructor waits for the writer, which reads
    // the members above.
    std::future<ArchivoPreparado> escritura_;
};

}  // namespace

ResultadoProceso procesar(DatosProceso datos, Avisos& avisos) {
    comprobar_datos(datos, true);

    try {
        const TipoRegistro* tipo = &tipo_disponible(datos.opcion);
        const std::string base =
            "LE" + datos.ruc + datos.periodo + std::string(tipo->codigo_archivo);
        const std::string carpeta = ruta_salida(datos.archivo_excel);
        std::optional<Informe> informe;
        const std::string nombre_txt = base + ".TXT";
        const std::string nombre_zip = base + ".zip";
        ResultadoProceso resultado{.exito = true,
                                   .ruta_completa = unir_ruta(carpeta, nombre_txt),
                                   .ruta_zip = unir_ruta(carpeta, nombre_zip),
                                   .ruta_revision = {}};
        std::optional<RegistroEnDisco> registro;
        {
            Hoja hoja = leer_hoja_del_registro(*tipo, datos.archivo_excel);
            // Before stamping and filling: the review tells an empty cell from a zero.
            informe.emplace(revisar(hoja, tipo->revision(), datos.ruc, datos.periodo),
                            unir_ruta(carpeta, base + "_revision.xlsx"));
            sellar_hoja(hoja, datos);
            // Deflating costs as much as reading the workbook: it runs beside the lines on
            // every core. A large report is written meanwhile, but at about a second of one
            // core for a million observations it is not worth a core of its own.
            registro.emplace(resultado.ruta_completa, core_count());
            // The reading and the review leave freed memory among the sheet's blocks, which
            // would otherwise add to the peak while the lines are built.
            plataforma::devolver_memoria_libre();
            if (!tipo->conversion(hoja, avisos, *registro)) return {};
        }  // the sheet is no longer needed: free it before the archive is built

        const RegistroEnDisco::Terminado txt = registro->terminar();
        escribir_zip(resultado.ruta_zip, nombre_txt, txt.comprimido, txt.hora);
        informe->confirmar(resultado, avisos);
        return resultado;
    } catch (const Fallo& f) {
        reportar_fallo(f, avisos);
    } catch (const std::exception& e) {
        reportar_fallo(Fallo(TipoFallo::error_lectura, e.what()), avisos);
    }
    return {};
}

}  // namespace kestravo
