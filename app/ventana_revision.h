#pragma once

#include <QString>
#include <QWidget>
#include <memory>

#include "revision/revision.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace kestravo::app {

class Dialogos;
class ModeloObservaciones;
class VistaDeObservaciones;

// The review of a workbook before its upload: the observations, the totals by TIPO CP and
// the report's download. A window of its own over `ventana`, which owns it; it deletes itself
// when closed.
class VentanaRevision : public QWidget {
    Q_OBJECT

public:
    VentanaRevision(QWidget* ventana, Revision revision, QString ruta_excel, Dialogos& dialogos);

    // The command of "Guardar informe…".
    void guardar_informe();

    QLabel* lbl_resumen = nullptr;
    QTabWidget* pestanas = nullptr;
    QCheckBox* chk_solo_rechazos = nullptr;
    QTableView* tabla_observaciones = nullptr;
    QTableWidget* tabla_totales = nullptr;
    QPushButton* btn_guardar = nullptr;

private:
    QWidget* pestana_observaciones();
    QWidget* pestana_resumen();

    std::shared_ptr<const Revision> revision_;
    QString ruta_excel_;
    Dialogos& dialogos_;
    ModeloObservaciones* modelo_ = nullptr;
    VistaDeObservaciones* vista_ = nullptr;
};

}  // namespace kestravo::app
