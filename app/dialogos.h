#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace kestravo::app {

// The platform's file dialogs, file manager and document opener, behind a seam so tests can answer them.
class Dialogos {
public:
    virtual ~Dialogos() = default;
    // The open dialog for a workbook; an empty text when cancelled.
    virtual QString abrir_libro(QWidget* padre);
    // The open dialog for the parts of SUNAT's proposal (ZIP, TXT or CSV), several at once,
    // opened in `carpeta`; empty when cancelled.
    virtual QStringList abrir_propuesta(QWidget* padre, const QString& carpeta);
    // The save dialog for a template, proposing `nombre_inicial`; empty when cancelled.
    virtual QString guardar_plantilla(QWidget* padre, const QString& nombre_inicial);
    // The save dialog for a review's or a reconciliation's report, proposing `ruta_inicial`; empty when cancelled.
    virtual QString guardar_informe(QWidget* padre, const QString& ruta_inicial);
    // Opens `carpeta` in the system file manager; false when it could not.
    virtual bool abrir_carpeta(const QString& carpeta);
    // Opens the document `ruta` with the program the system has for it (the guide in the
    // browser); false when it is missing or could not be opened.
    virtual bool abrir_documento(const QString& ruta);
};

}  // namespace kestravo::app
