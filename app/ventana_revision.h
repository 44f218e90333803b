#pragma once

#include <QString>
#include <memory>
#include <string>

#include "app/ventana_de_informe.h"
#include "revision/revision.h"

class QCheckBox;
class QTableView;
class QTableWidget;

namespace kestravo::app {

class Dialogos;
class ModeloObservaciones;
class VistaDeObservaciones;

// The review of a workbook before its upload: the observations, the totals by TIPO CP and
// the report's download.
class VentanaRevision : public VentanaDeInforme {
    Q_OBJECT

public:
    VentanaRevision(QWidget* ventana, Revision revision, const QString& ruta_excel,
                    Dialogos& dialogos);

    QCheckBox* chk_solo_rechazos = nullptr;
    QTableView* tabla_observaciones = nullptr;
    QTableWidget* tabla_totales = nullptr;

private:
    QWidget* pestana_observaciones();
    QWidget* pestana_resumen();
    void escribir_informe(const std::string& ruta) const override;

    std::shared_ptr<const Revision> revision_;
    ModeloObservaciones* modelo_ = nullptr;
    VistaDeObservaciones* vista_ = nullptr;
};

}  // namespace kestravo::app
