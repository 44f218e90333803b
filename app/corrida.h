#pragma once

#include <QPointer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "revision/revision.h"
#include "run/datos_proceso.h"

class QWidget;

namespace kestravo {
struct ConciliacionDelLibro;
}

namespace kestravo::app {

class VentanaProceso;

// Starts the run's worker thread (`proceso_pesado`) and returns at once. The worker is
// never joined: ending the program does not wait for it. It owns `datos` and reaches the
// user only through calls posted to the UI thread; a message box of the job is a
// blocking call, so the job goes on only once the user has dismissed it.
//
// `arrancar` starts the thread. When the system cannot start one, the run window closes and
// the "Error Crítico" box says so; the program goes on.
using Arranque = std::function<void(std::function<void()>)>;
void hilo_aparte(std::function<void()> trabajo);  // a detached std::thread
void iniciar_corrida(QPointer<QWidget> ventana, QPointer<VentanaProceso> top, DatosProceso datos,
                     std::chrono::milliseconds espera, const Arranque& arrancar = hilo_aparte);

// Starts the review's worker (`revision_pesada`) and returns at once; the application shows
// the busy pointer until the job has ended. The worker is never joined and reports as the
// run's does: its boxes over `ventana`, each awaited, and a failed input check in the
// "Error Crítico" box. The business name is required, as for a run.
//
// `al_terminar` runs on the UI thread once the job has ended, whether or not `ventana` still
// exists: with the review, or empty when there is none (the reason was shown and dismissed
// already), also when the system could not start the worker.
using FinDeRevision = std::function<void(std::optional<Revision>)>;
void iniciar_revision(QPointer<QWidget> ventana, DatosProceso datos, FinDeRevision al_terminar,
                      const Arranque& arrancar = hilo_aparte);

// Starts the reconciliation of the workbook of `datos` with the proposal's files `propuesta`
// on a worker, as `iniciar_revision` starts a review: the same pointer, boxes and failures,
// but no business name asked. `al_terminar` gets the reconciliation, or nothing once the
// reason was shown.
using FinDeConciliacion = std::function<void(std::shared_ptr<const ConciliacionDelLibro>)>;
void iniciar_conciliacion(QPointer<QWidget> ventana, DatosProceso datos,
                          std::vector<std::string> propuesta, FinDeConciliacion al_terminar,
                          const Arranque& arrancar = hilo_aparte);

}  // namespace kestravo::app
