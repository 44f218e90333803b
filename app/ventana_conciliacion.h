#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <string>

#include "app/ventana_de_informe.h"

class QComboBox;
class QLabel;
class QTableView;
class QTableWidget;

namespace kestravo {
struct ConciliacionDelLibro;
}

namespace kestravo::app {

class Dialogos;
class ModeloHallazgos;
class VistaDeHallazgos;

// A workbook reconciled with SUNAT's proposal: the findings, both sides' totals by TIPO CP
// and the report's download; the report never replaces the workbook or a proposal's file.
class VentanaConciliacion : public VentanaDeInforme {
    Q_OBJECT

public:
    VentanaConciliacion(QWidget* ventana, std::shared_ptr<const ConciliacionDelLibro> conciliacion,
                        const QString& ruta_excel, const QStringList& propuesta,
                        Dialogos& dialogos);

    QComboBox* combo_clase = nullptr;  // «Todas las clases», then each clase
    QTableView* tabla_hallazgos = nullptr;
    QLabel* lbl_mensaje = nullptr;  // the chosen finding's message, whole
    QTableWidget* tabla_totales = nullptr;

private:
    QWidget* pestana_hallazgos();
    QWidget* pestana_resumen();
    void escribir_informe(const std::string& ruta) const override;

    std::shared_ptr<const ConciliacionDelLibro> conciliacion_;
    ModeloHallazgos* modelo_ = nullptr;
    VistaDeHallazgos* vista_ = nullptr;
};

}  // namespace kestravo::app
