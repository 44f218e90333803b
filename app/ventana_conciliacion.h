#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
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
// and the report's download. A window of its own over `ventana`, which owns it; it deletes
// itself when closed.
class VentanaConciliacion : public QWidget {
    Q_OBJECT

public:
    VentanaConciliacion(QWidget* ventana, std::shared_ptr<const ConciliacionDelLibro> conciliacion,
                        QString ruta_excel, QStringList propuesta, Dialogos& dialogos);

    // The command of "Guardar informe…".
    void guardar_informe();

    QLabel* lbl_resumen = nullptr;
    QTabWidget* pestanas = nullptr;
    QComboBox* combo_clase = nullptr;  // «Todas las clases», then each clase
    QTableView* tabla_hallazgos = nullptr;
    QLabel* lbl_mensaje = nullptr;  // the chosen finding's message, whole
    QTableWidget* tabla_totales = nullptr;
    QPushButton* btn_guardar = nullptr;

private:
    QWidget* pestana_hallazgos();
    QWidget* pestana_resumen();

    std::shared_ptr<const ConciliacionDelLibro> conciliacion_;
    QString ruta_excel_;
    QStringList propuesta_;  // its files, which the report must not replace
    Dialogos& dialogos_;
    ModeloHallazgos* modelo_ = nullptr;
    VistaDeHallazgos* vista_ = nullptr;
};

}  // namespace kestravo::app
