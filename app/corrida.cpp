#include "app/corrida.h"

#include <QApplication>
#include <QMetaObject>
#include <cstdio>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>

#include "app/cajas.h"
#include "app/texto_qt.h"
#include "app/ventana_proceso.h"
#include "registers/avisos.h"
#include "run/comprobar_datos.h"
#include "run/conciliar_libro.h"
#include "run/procesar.h"
#include "run/revisar_libro.h"

namespace kestravo::app {

namespace {

// Runs `trabajo` on the UI thread; the application object lives there until the process
// ends, so it is the one receiver a worker can always post to.
void en_hilo_ui(std::function<void()> trabajo, Qt::ConnectionType modo) {
    QMetaObject::invokeMethod(qApp, std::move(trabajo), modo);
}

// The job's boxes, shown over the main window on the UI thread while the worker waits.
class AvisosDeEscritorio : public Avisos {
public:
    explicit AvisosDeEscritorio(QPointer<QWidget> ventana) : ventana_(std::move(ventana)) {}

    void advertencia(TituloDeCaja titulo, std::string_view texto) override {
        caja(QMessageBox::Warning, titulo, texto);
    }
    void error(TituloDeCaja titulo, std::string_view texto) override {
        caja(QMessageBox::Critical, titulo, texto);
    }
    void diagnostico(std::string_view linea) override {
        std::fwrite(linea.data(), 1, linea.size(), stdout);
        std::fputc('\n', stdout);
        std::fflush(stdout);
    }

private:
    void caja(QMessageBox::Icon tipo, TituloDeCaja titulo, std::string_view texto) {
        en_hilo_ui([ventana = ventana_, tipo, titulo, texto = qs(texto)] {
            // A box under the busy pointer would look as if it could not be answered.
            const bool ocupado = QApplication::overrideCursor() != nullptr;
            if (ocupado) QApplication::setOverrideCursor(Qt::ArrowCursor);
            mostrar_caja(ventana, tipo, titulo, texto);
            if (ocupado) QApplication::restoreOverrideCursor();
        }, Qt::BlockingQueuedConnection);
    }

    QPointer<QWidget> ventana_;
};

// A failure of the job itself, not of what the workbook holds.
void mostrar_fallo_del_proceso(QPointer<QWidget> ventana, const QString& detalle) {
    mostrar_caja(ventana, QMessageBox::Critical, TituloDeCaja::error_critico, "Error en el proceso: " + detalle);
}

void proceso_pesado(QPointer<QWidget> ventana, QPointer<VentanaProceso> top, DatosProceso datos,
                    std::chrono::milliseconds espera) {
    std::this_thread::sleep_for(espera);
    AvisosDeEscritorio avisos(ventana);
    try {
        const ResultadoProceso r = procesar(std::move(datos), avisos);
        if (!r.exito) {
            // Its failure was shown and dismissed already.
            en_hilo_ui([top] { if (top) top->close(); }, Qt::QueuedConnection);
            return;
        }
        en_hilo_ui([top, ruta = qs(r.ruta_completa)] {
            if (top) top->mostrar_panel(ruta);  // a window closed by hand gets no panel
        }, Qt::QueuedConnection);
    } catch (const std::exception& e) {
        en_hilo_ui([ventana, top, detalle = qs(e.what())] {
            if (top) top->close();
            mostrar_fallo_del_proceso(ventana, detalle);
        }, Qt::QueuedConnection);
    }
}

// The end of a job of `iniciar_trabajo` on the UI thread: the pointer as it was, the failure's
// box if any (`fallo` its detail), then the caller's continuation.
template <typename Resultado>
void terminar_trabajo(QPointer<QWidget> ventana, const QString& fallo, Resultado resultado,
                      const std::function<void(Resultado)>& al_terminar) {
    QApplication::restoreOverrideCursor();
    if (!fallo.isEmpty()) mostrar_fallo_del_proceso(ventana, fallo);
    al_terminar(std::move(resultado));
}

// A job whose result the main window shows in a window of its own (a review, a
// reconciliation): on a worker under the busy pointer, its boxes over `ventana`, and any
// exception it throws (a failed input check among them) in the "Error Crítico" box.
// `no_inicia` says what could not start when the system has no thread to give.
template <typename Resultado>
void iniciar_trabajo(QPointer<QWidget> ventana, std::function<Resultado(Avisos&)> trabajo,
                     std::function<void(Resultado)> al_terminar, const Arranque& arrancar,
                     const QString& no_inicia) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        arrancar([ventana, trabajo = std::move(trabajo), al_terminar]() mutable {
            AvisosDeEscritorio avisos(ventana);
            Resultado resultado{};
            QString fallo;
            try {
                resultado = trabajo(avisos);
            } catch (const std::exception& e) {
                fallo = qs(e.what());
            }
            // A result moves but need not copy, and a posted call must be copyable: it
            // travels in a shared holder.
            auto llevado = std::make_shared<Resultado>(std::move(resultado));
            en_hilo_ui([ventana, fallo, llevado = std::move(llevado),
                        al_terminar = std::move(al_terminar)] {
                terminar_trabajo(ventana, fallo, std::move(*llevado), al_terminar);
            }, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        terminar_trabajo(ventana,
                         "No se pudo iniciar " + no_inicia +
                             ": el sistema no permite crear otro hilo de trabajo.",
                         Resultado{}, al_terminar);
    }
}

}  // namespace

void hilo_aparte(std::function<void()> trabajo) {
    std::thread(std::move(trabajo)).detach();
}

void iniciar_corrida(QPointer<QWidget> ventana, QPointer<VentanaProceso> top, DatosProceso datos,
                     std::chrono::milliseconds espera, const Arranque& arrancar) {
    try {
        arrancar([ventana, top, datos = std::move(datos), espera]() mutable {
            proceso_pesado(ventana, top, std::move(datos), espera);
        });
    } catch (const std::system_error&) {
        if (top) top->close();
        mostrar_fallo_del_proceso(ventana, "No se pudo iniciar la conversión: el sistema no permite "
                                           "crear otro hilo de trabajo.");
    }
}

void iniciar_revision(QPointer<QWidget> ventana, DatosProceso datos, FinDeRevision al_terminar,
                      const Arranque& arrancar) {
    iniciar_trabajo<std::optional<Revision>>(
        ventana,
        [datos = std::move(datos)](Avisos& avisos) mutable -> std::optional<Revision> {
            // revisar_libro lets the business name be empty; here the review checks what the
            // run it prepares will check.
            comprobar_datos(datos, true);
            return revisar_libro(std::move(datos), avisos);
        },
        std::move(al_terminar), arrancar, "la revisión");
}

void iniciar_conciliacion(QPointer<QWidget> ventana, DatosProceso datos,
                          std::vector<std::string> propuesta, FinDeConciliacion al_terminar,
                          const Arranque& arrancar) {
    iniciar_trabajo<std::shared_ptr<const ConciliacionDelLibro>>(
        ventana,
        [datos = std::move(datos), propuesta = std::move(propuesta)](
            Avisos& avisos) -> std::shared_ptr<const ConciliacionDelLibro> {
            return conciliar_libro(datos, propuesta, avisos);
        },
        std::move(al_terminar), arrancar, "la conciliación");
}

}  // namespace kestravo::app
