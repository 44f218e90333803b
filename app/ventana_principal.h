#pragma once

#include <QWidget>
#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>

#include <QStringList>

#include "app/corrida.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kestravo::app {

class Dialogos;

// The main window `ventana`: the taxpayer's data, the register kind and the workbook of a
// run, the template download, the generate button, the review before upload and the
// reconciliation with SUNAT's proposal.
class VentanaPrincipal : public QWidget {
    Q_OBJECT

public:
    // `espera` is the run's pause before the job starts, with the progress window on
    // screen; `arrancar` starts the workers of runs and reviews.
    explicit VentanaPrincipal(std::unique_ptr<Dialogos> dialogos,
                              std::chrono::milliseconds espera = std::chrono::milliseconds(1500),
                              Arranque arrancar = hilo_aparte);
    ~VentanaPrincipal() override;

    // Button commands.
    void cargar_excel();
    void exportar_plantilla_excel();
    void ventana_procesando();
    void revisar_antes_de_subir();
    void conciliar_con_propuesta();
    // F1: the user's guide.
    void abrir_guia();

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
    QPushButton* btn_revisar = nullptr;
    QPushButton* btn_conciliar = nullptr;
    QFrame* footer = nullptr;
    QLabel* lbl_soporte = nullptr;
    QLabel* version_label = nullptr;

private:
    void construir();
    // The chosen workbook exists; otherwise the "Atención" box said so.
    bool libro_elegido();
    // Its rows, or nothing once a box has said why it cannot be used: the checks before a run.
    std::optional<std::size_t> filas_del_libro_elegido();
    DatosProceso datos_del_formulario() const;
    void fin_de_revision(std::optional<Revision> revision, const QString& ruta_excel);
    void fin_de_conciliacion(std::shared_ptr<const ConciliacionDelLibro> conciliacion,
                             const QString& ruta_excel, const QStringList& propuesta);
    // The actions on or off together: no second job while one works.
    void acciones_activas(bool activas);
    QGroupBox* grupo(const QString& titulo, const QString& color_titulo, int relleno_h,
                     int relleno_v);

    std::unique_ptr<Dialogos> dialogos_;
    std::chrono::milliseconds espera_;
    Arranque arrancar_;
};

}  // namespace kestravo::app
