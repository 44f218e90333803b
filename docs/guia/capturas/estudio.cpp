/*
 * Drives a main window and captures what it shows, with two loops working together. `esperar` runs
 * the program's events, while a timer inspects the active message box and compares it with the one
 * announced. They share `esperada_`, `tomada_` and `fallo_`: the timer notes a capture or a
 * failure there, and `esperar` throws the failure. A box is announced with `caja_esperada` before
 * the action that shows it and then awaited with `esperar_caja`; `ventana_nueva` must come before
 * anything that uses the window.
 */
#include "estudio.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QThread>
#include <utility>

#include "app/texto_qt.h"

namespace kestravo::guia {

namespace {

// A box is grabbed once it has been on screen this long: laid out and drawn at least once.
constexpr auto kCajaAsentada = std::chrono::milliseconds(100);

QString titulo_de(TituloDeCaja t) { return app::qs(texto_de(t)); }

}  // namespace

Estudio::Estudio(QDir ejemplos, QDir img) : ejemplos_(std::move(ejemplos)), img_(std::move(img)) {
    // A box is modal: it runs its own loop inside whatever showed it, and this timer goes on
    // firing there.
    connect(&reloj_, &QTimer::timeout, this, &Estudio::revisar_cajas);
    reloj_.start(10);
}

Estudio::~Estudio() = default;

app::VentanaPrincipal& Estudio::ventana_nueva(app::Arranque arrancar) {
    // The old window goes first, and its dialogs with it; `dialogos_` dangles until it is set
    // again below.
    ventana_.reset();
    auto d = std::make_unique<DialogosDeCaptura>();
    // Taken before the move, which leaves `d` empty.
    dialogos_ = d.get();
    ventana_ = std::make_unique<app::VentanaPrincipal>(std::move(d), std::chrono::milliseconds(0),
                                                       std::move(arrancar));
    ventana_->show();
    dejar_correr(std::chrono::milliseconds(50));
    return *ventana_;
}

QString Estudio::ejemplo(const QString& nombre) const {
    const QString ruta = ejemplos_.absoluteFilePath(nombre);
    if (!QFileInfo::exists(ruta)) throw FalloDeCaptura("falta el ejemplo " + ruta.toStdString());
    return ruta;
}

void Estudio::llenar(const QString& libro, const QString& ruc) {
    ventana_->entry_ruc->setText(ruc);
    ventana_->entry_periodo->setText("202603");
    ventana_->entry_razon->setText("MI EMPRESA S.A.C.");
    ventana_->entry_archivo->setText(libro);
}

void Estudio::guardar(const QString& nombre, const QImage& imagen) const {
    const QString ruta = img_.absoluteFilePath(nombre);
    if (imagen.isNull() || !imagen.save(ruta, "PNG")) {
        throw FalloDeCaptura("no se pudo escribir " + ruta.toStdString());
    }
}

void Estudio::guardar(const QString& nombre, QWidget& w) const {
    guardar(nombre, w.grab().toImage());
}

void Estudio::esperar(const std::function<bool()>& listo, const QString& que,
                      std::chrono::milliseconds limite) {
    const QDeadlineTimer fin(limite);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Outside a running event loop deleteLater() waits for this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A failure is looked at before `listo`, so a wrong box is reported even when the awaited
        // condition also holds. `fallo_` is not cleared, so later waits fail too.
        if (!fallo_.isEmpty()) throw FalloDeCaptura(fallo_.toStdString());
        if (listo()) return;
        // Tested after `listo`, so a condition met in the last round still counts.
        if (fin.hasExpired()) throw FalloDeCaptura(("no llegó " + que).toStdString());
        QThread::msleep(5);
    }
}

void Estudio::dejar_correr(std::chrono::milliseconds tiempo) {
    const QDeadlineTimer fin(tiempo);
    // The five extra seconds keep the wait's own limit from expiring before the pause does.
    esperar([&] { return fin.hasExpired(); }, "el fin de la pausa", tiempo + std::chrono::seconds(5));
}

void Estudio::caja_esperada(const QString& nombre, TituloDeCaja titulo, const QString& comienzo) {
    esperada_ = CajaEsperada{nombre, titulo, comienzo};
    tomada_ = false;
}

void Estudio::esperar_caja() {
    if (!esperada_) throw FalloDeCaptura("no se esperaba ninguna caja");
    const QString nombre = esperada_->nombre;
    // A modal box may have been taken and answered before this call; `tomada_` remembers it and
    // the wait ends in its first round.
    esperar([this] { return tomada_; }, "la caja de " + nombre);
    esperada_.reset();
}

void Estudio::revisar_cajas() {
    auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (caja == nullptr || !caja->isVisible()) return;
    const auto ahora = std::chrono::steady_clock::now();
    // A first sighting only starts the clock. `vista_` turns null when its box is destroyed, so a
    // new box at the same address is not mistaken for it.
    if (caja != vista_) {
        vista_ = caja;
        vista_desde_ = ahora;
        return;
    }
    if (ahora - vista_desde_ < kCajaAsentada) return;

    const QString vista = "«" + caja->windowTitle() + "» / «" + caja->text() + "»";
    // One announcement covers one box: a second one counts as unexpected even if it looks the
    // same.
    if (!esperada_ || tomada_) {
        fallo_ = "una caja que no se esperaba: " + vista;
    } else if (caja->windowTitle() != titulo_de(esperada_->titulo) ||
               !caja->text().startsWith(esperada_->comienzo)) {
        fallo_ = "la caja de " + esperada_->nombre + " debía ser «" + titulo_de(esperada_->titulo) +
                 "» / «" + esperada_->comienzo + "…» y es " + vista;
    } else {
        try {
            guardar(esperada_->nombre, *caja);
            tomada_ = true;
        } catch (const FalloDeCaptura& f) {
            // Kept for `esperar` to throw, as an exception must not leave a slot through Qt's
            // event loop.
            fallo_ = QString::fromUtf8(f.what());
        }
    }
    // Cleared before answering, so a box that follows, or this one if it stays open, is timed
    // afresh.
    vista_ = nullptr;
    // Answered in every case, so that whatever showed it goes on.
    if (QAbstractButton* ok = caja->button(QMessageBox::Ok)) {
        ok->click();
    } else {
        caja->close();
    }
}

}  // namespace kestravo::guia
