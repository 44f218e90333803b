#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QFont;
class QKeyEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace kestravo::app {

class Dialogos;

// The run window `top`: a modal progress window while the job works, then the completion
// panel. It deletes itself when closed.
class VentanaProceso : public QDialog {
    Q_OBJECT

public:
    VentanaProceso(QWidget* ventana, int total_filas, QString ruta_excel, Dialogos& dialogos);

    // Turns the progress window into the completion panel for the TXT at `ruta_completa`.
    void mostrar_panel(const QString& ruta_completa);

    // `ruta_completa` as shown to the user: cleaned, with the system's separators.
    static QString ruta_limpia(const QString& ruta_completa);
    // `ruta` with break points after each separator, so that it wraps at its folders, and
    // between the characters of a folder name too wide for a line of `ancho` pixels, so that
    // no part of it is cut off.
    static QString ruta_partible(const QString& ruta, const QFont& fuente, int ancho);

    QLabel* lbl_msg = nullptr;
    QProgressBar* progreso = nullptr;
    QLabel* lbl_ruta = nullptr;
    QCheckBox* chk = nullptr;
    QPushButton* btn_fin = nullptr;

protected:
    void keyPressEvent(QKeyEvent* evento) override;

private:
    // The command of "Aceptar": opens the workbook's folder when asked, then closes.
    void finalizar();

    QString ruta_excel_;
    Dialogos& dialogos_;
    QVBoxLayout* capas_ = nullptr;
};

}  // namespace kestravo::app
