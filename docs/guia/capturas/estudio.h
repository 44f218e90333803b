#pragma once

#include <QDir>
#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "app/corrida.h"
#include "app/ventana_principal.h"
#include "dialogos_de_captura.h"
#include "registers/titulos_de_caja.h"

class QImage;
class QWidget;

namespace kestravo::guia {

// Why a picture could not be taken: the window or the box it needs did not come, or came
// other than the guide describes it.
class FalloDeCaptura : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where the pictures are taken: a main window of the real program whose dialogs are
// answered from here, and the message boxes it shows grabbed into the pictures' folder
// as they come up, then answered with their OK button.
class Estudio : public QObject {
public:
    // `ejemplos`: the guide's example workbooks; `img`: where the pictures go.
    Estudio(QDir ejemplos, QDir img);
    ~Estudio() override;

    // A new shown main window, the one before closed with every window it owns. Its runs
    // start without the 1.5 s pause, their workers started by `arrancar`.
    app::VentanaPrincipal& ventana_nueva(app::Arranque arrancar = app::hilo_aparte);
    app::VentanaPrincipal& ventana() { return *ventana_; }
    DialogosDeCaptura& dialogos() { return *dialogos_; }

    // The absolute path of an example file, which must exist.
    QString ejemplo(const QString& nombre) const;
    // Fills the taxpayer's fields with the guide's taxpayer, `ruc` unless told, and the
    // workbook's path.
    void llenar(const QString& libro, const QString& ruc = "20601234565");

    // Writes `imagen` into the pictures' folder as `nombre`.
    void guardar(const QString& nombre, const QImage& imagen) const;
    // The picture of `w` as the user sees it, drawn by the program itself.
    void guardar(const QString& nombre, QWidget& w) const;

    // Runs the program's events until `listo` holds; fails, saying `que` was awaited, after
    // `limite`, or at once when a box came up other than expected.
    void esperar(const std::function<bool()>& listo, const QString& que,
                 std::chrono::milliseconds limite = std::chrono::seconds(30));
    // Runs the program's events for `tiempo`.
    void dejar_correr(std::chrono::milliseconds tiempo);

    // The next box the program shows must have `titulo` and a text that begins with
    // `comienzo`: it is saved as `nombre`, then answered. A box that comes while none is
    // expected, or another than this one, fails the picture.
    void caja_esperada(const QString& nombre, TituloDeCaja titulo, const QString& comienzo);
    // Runs the program's events until the expected box was taken and answered.
    void esperar_caja();

private:
    struct CajaEsperada {
        QString nombre;
        TituloDeCaja titulo;
        QString comienzo;
    };

    void revisar_cajas();

    QDir ejemplos_;
    QDir img_;
    DialogosDeCaptura* dialogos_ = nullptr;  // owned by the window
    std::unique_ptr<app::VentanaPrincipal> ventana_;
    QTimer reloj_;
    std::optional<CajaEsperada> esperada_;
    bool tomada_ = false;
    QPointer<QMessageBox> vista_;  // the box seen last, taken or not yet
    std::chrono::steady_clock::time_point vista_desde_;
    QString fallo_;
};

}  // namespace kestravo::guia
