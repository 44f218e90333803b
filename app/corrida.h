#pragma once

#include <QPointer>
#include <chrono>
#include <functional>

#include "run/datos_proceso.h"

class QWidget;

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

}  // namespace kestravo::app
