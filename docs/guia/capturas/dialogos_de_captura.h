#pragma once

#include <QString>
#include <QStringList>

#include "app/dialogos.h"

namespace kestravo::guia {

// The platform's dialogs answered as the pictures need: a proposal chosen when one is
// queued, every save cancelled, the folder "opened" without opening anything, and no
// browser for the guide.
class DialogosDeCaptura : public app::Dialogos {
public:
    QString abrir_libro(QWidget*) override { return {}; }
    QStringList abrir_propuesta(QWidget*, const QString&) override {
        QStringList elegida = propuesta;
        propuesta.clear();
        return elegida;
    }
    QString guardar_plantilla(QWidget*, const QString&) override { return {}; }
    QString guardar_informe(QWidget*, const QString&) override { return {}; }
    bool abrir_carpeta(const QString&) override { return true; }
    bool abrir_documento(const QString&) override { return false; }

    // The files the next proposal dialog answers with, once.
    QStringList propuesta;
};

}  // namespace kestravo::guia
