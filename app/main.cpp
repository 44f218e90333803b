#include <QApplication>
#include <cstdio>
#include <memory>

#include "app/dialogos.h"
#include "app/ventana_principal.h"
#include "platform/proceso.h"

int main(int argc, char** argv) {
    // Neither the application nor the window is destroyed: a run's worker may still be
    // converting when the main window closes, and the program must neither wait for it
    // nor pull its receiver away; the job ends with the process.
    auto* app = new QApplication(argc, argv);
    auto* ventana = new kestravo::app::VentanaPrincipal(std::make_unique<kestravo::app::Dialogos>());
    ventana->show();
    const int estado = app->exec();
    std::fflush(nullptr);
    kestravo::plataforma::terminar_proceso(estado);
}
