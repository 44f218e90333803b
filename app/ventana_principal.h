#pragma once

#include <QWidget>
#include <chrono>
#include <memory>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestravo::app {

class Dialogos;

// The main window `ventana`: the taxpayer's data, the register kind and the workbook of a
// run, the template download, and the generate button.
class VentanaPrincipal : public QWidget {
    Q_OBJECT

public:
    // `espera` is the worker's pause before the job starts, with the progress window on
    // screen.
    explicit VentanaPrincipal(std::unique_ptr<Dialogos> dialogos,
                              std::chrono::milliseconds espera = std::chrono::milliseconds(1500));
    ~VentanaPrincipal() override;

    // Button commands.
    void cargar_excel();
    void exportar_plantilla_excel();
    void ventana_procesando();

    QGroupBox* frame_plantillas = nullptr;
    QComboBox* combo_plantilla = nullptr;
    QPushButton* btn_exportar = nullptr;
    QGroupBox* frame_emisor = nullptr;
    QLineEdit* entry_ruc = nullptr;
    QLineEdit* entry_periodo = nullptr;
    QLineEdit* entry_razon = nullptr;
    QGroupBox* frame_archivo = nullptr;
    QComboBox* combo = nullptr;
    QFrame* frame_ruta = nullptr;
    QLineEdit* entry_archivo = nullptr;
    QPushButton* btn_buscar = nullptr;
    QPushButton* btn_procesar = nullptr;
    QFrame* footer = nullptr;
    QLabel* lbl_soporte = nullptr;
    QLabel* version_label = nullptr;

private:
    void construir();
    QGroupBox* grupo(const QString& titulo, const QString& color_titulo, int relleno_h,
                     int relleno_v);

    std::unique_ptr<Dialogos> dialogos_;
    std::chrono::milliseconds espera_;
};

}  // namespace kestravo::app
