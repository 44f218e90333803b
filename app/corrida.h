#pragma once

#include <QPointer>
#include <chrono>

#include "run/datos_proceso.h"

class QWidget;

namespace kestravo::app {

class VentanaProceso;

// Starts the run's worker thread (`proceso_pesado`) and returns at once. The worker is
// never joined: ending the program does not wait for it. It owns `datos` and reaches the
// user only through calls posted to the UI thread; a message box of the job is a
// blocking call, so the job goes on only once the user has dismissed it.
void iniciar_corrida(QPointer<QWidget> ventana, QPointer<VentanaProceso> top, DatosProceso datos,
                     std::chrono::milliseconds espera);

}  // namespace kestravo::app
