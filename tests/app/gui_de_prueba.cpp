/*
 * Drives the main window from tests much as a user would: reads tables as shown, clicks headers,
 * runs events while waiting and answers message boxes. Escritorio owns the window and a recorder
 * that polls for modal boxes with a timer, so boxes are seen only while events are being
 * processed. The recorder keeps a plain pointer to the window, which is why it is destroyed first
 * wherever the window goes.
 */
#include "app/gui_de_prueba.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

namespace kestravo::test {

QStringList columna_mostrada(const QTableView* tabla, int columna) {
    QStringList r;
    const QAbstractItemModel* m = tabla->model();
    // Goes through the view's own model, so the rows follow any sorting or filtering which that
    // model applies.
    for (int f = 0; f < m->rowCount(); ++f) r << m->index(f, columna).data().toString();
    return r;
}

QString fila_mostrada(const QTableView* tabla, int fila, int columnas) {
    QStringList r;
    for (int c = 0; c < columnas; ++c) r << tabla->model()->index(fila, c).data().toString();
    return r.join(" | ");
}

void pulsar_encabezado(QTableView* tabla, int columna) {
    QHeaderView* h = tabla->horizontalHeader();
    // The middle of the section in viewport coordinates: one that starts at 100 and is 80 wide is
    // clicked at x = 140. Press and release share the point, since a header counts a click only
    // when both fall on the same section.
    const QPointF p(h->sectionViewportPosition(columna) + h->sectionSize(columna) / 2,
                    h->height() / 2);
    QMouseEvent pulsar(QEvent::MouseButtonPress, p, h->viewport()->mapToGlobal(p),
                       Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h->viewport(), &pulsar);
    // The last button argument is the state after the event, so a release of the left button
    // reports none held.
    QMouseEvent soltar(QEvent::MouseButtonRelease, p, h->viewport()->mapToGlobal(p),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(h->viewport(), &soltar);
}

bool esperar_hasta(const std::function<bool()>& listo, std::chrono::milliseconds limite) {
    const QDeadlineTimer fin(limite);
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // Outside a running event loop deleteLater() waits for this.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Tested before the deadline, so a condition met in the last round still counts, and a
        // zero limit still runs one round of events.
        if (listo()) return true;
        if (fin.hasExpired()) return false;
        QThread::msleep(5);
    }
}

void dejar_correr(std::chrono::milliseconds tiempo) {
    esperar_hasta([] { return false; }, tiempo);
}

Caja informacion(QString titulo, QString texto, Proceso proceso) {
    return {QMessageBox::Information, std::move(titulo), std::move(texto), proceso};
}
Caja advertencia(QString titulo, QString texto, Proceso proceso) {
    return {QMessageBox::Warning, std::move(titulo), std::move(texto), proceso};
}
Caja error(QString titulo, QString texto, Proceso proceso) {
    return {QMessageBox::Critical, std::move(titulo), std::move(texto), proceso};
}

void PrintTo(const Caja& caja, std::ostream* os) {
    static constexpr const char* kProcesos[] = {"sin ventana de proceso", "con barra", "con panel"};
    *os << "{icono " << static_cast<int>(caja.icono) << ", \"" << caja.titulo.toStdString()
        << "\", \"" << caja.texto.toStdString() << "\", "
        << kProcesos[static_cast<int>(caja.proceso)]
        << (caja.sobre_ventana ? ", sobre la ventana" : ", sin la ventana como padre")
        << ", botones 0x" << std::hex << caja.botones << std::dec << "}";
}

CajasRespondidas::CajasRespondidas(const QWidget* ventana) : ventana_(ventana) {
    // Passing this as the context drops the pending call if the recorder is destroyed before it
    // fires.
    QTimer::singleShot(0, this, &CajasRespondidas::revisar);
}

void CajasRespondidas::revisar() {
    auto* caja = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    // A box can stay the active modal widget after its click, and respondida_ keeps it from being
    // recorded twice. Being a QPointer, it turns null when the box is deleted, so a new box at the
    // same address still counts as new.
    if (caja != nullptr && caja != respondida_ && caja->isVisible()) {
        respondida_ = caja;
        Proceso proceso = Proceso::ninguna;
        // Read before the click, which lets the application go on and perhaps close the run
        // window.
        if (const app::VentanaProceso* top = ventana_de_proceso(*ventana_)) {
            proceso = top->progreso != nullptr ? Proceso::progreso : Proceso::panel;
        }
        vistas_.push_back({caja->icon(), caja->windowTitle(), caja->text(), proceso,
                           caja->parentWidget() == ventana_,
                           static_cast<int>(caja->standardButtons())});
        QAbstractButton* boton = caja->defaultButton();
        if (boton == nullptr) boton = caja->button(QMessageBox::Ok);
        if (boton != nullptr) {
            boton->click();
        } else {
            // With neither a default nor an OK button, closing is what keeps the modal box from
            // blocking the test.
            caja->close();
        }
    }
    QTimer::singleShot(10, this, &CajasRespondidas::revisar);
}

app::VentanaProceso* ventana_de_proceso(const QWidget& ventana) {
    for (app::VentanaProceso* top : ventana.findChildren<app::VentanaProceso*>()) {
        // A run window that is hidden but not yet deleted is still a child, so it has to be
        // skipped.
        if (top->isVisible()) return top;
    }
    return nullptr;
}

Escritorio::Escritorio() { abrir_ventana(app::hilo_aparte); }

void Escritorio::abrir_ventana(app::Arranque arrancar) {
    // The old recorder and window go before the new ones exist. The dialogs go with the window
    // that owns them, so `dialogos` is set again and answers queued earlier are lost.
    cajas.reset();
    ventana.reset();
    auto d = std::make_unique<DialogosDePrueba>();
    dialogos = d.get();
    ventana = std::make_unique<app::VentanaPrincipal>(std::move(d), std::chrono::milliseconds(50),
                                                      std::move(arrancar));
    ventana->show();
    cajas = std::make_unique<CajasRespondidas>(ventana.get());
    QCoreApplication::processEvents();
}

Escritorio::~Escritorio() {
    cajas.reset();
    ventana.reset();
}

QStringList Escritorio::archivos() const {
    return QDir(carpeta.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name);
}

void Escritorio::llenar(const QString& ruc, const QString& periodo, const QString& razon,
                        const QString& archivo) {
    ventana->entry_ruc->setText(ruc);
    ventana->entry_periodo->setText(periodo);
    ventana->entry_razon->setText(razon);
    ventana->entry_archivo->setText(archivo);
}

}  // namespace kestravo::test
