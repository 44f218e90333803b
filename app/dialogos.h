#pragma once

#include <QString>

class QWidget;

namespace kestravo::app {

// The platform's file dialogs and file manager, behind a seam so tests can answer them.
class Dialogos {
public:
    virtual ~Dialogos() = default;
    // The open dialog for a workbook; an empty text when cancelled.
    virtual QString abrir_libro(QWidget* padre);
    // The save dialog for a template, proposing `nombre_inicial`; empty when cancelled.
    virtual QString guardar_plantilla(QWidget* padre, const QString& nombre_inicial);
    // The save dialog for a review's report, proposing `ruta_inicial`; empty when cancelled.
    virtual QString guardar_informe(QWidget* padre, const QString& ruta_inicial);
    // Opens `carpeta` in the system file manager; false when it could not.
    virtual bool abrir_carpeta(const QString& carpeta);
};

}  // namespace kestravo::app
