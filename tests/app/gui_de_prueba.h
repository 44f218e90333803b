#pragma once

#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "app/corrida.h"
#include "app/ventana_principal.h"
#include "app/ventana_proceso.h"
#include "app/dialogos_de_prueba.h"

// gtest prints a QString as text, not as an array of 2-byte objects.
inline void PrintTo(const QString& texto, std::ostream* os) { *os << '"' << texto.toStdString() << '"'; }

namespace kestravo::test {

// Runs the UI thread's events (deferred deletions included) until `listo` holds or
// `limite` has passed; returns whether it holds.
bool esperar_hasta(const std::function<bool()>& listo,
                   std::chrono::milliseconds limite = std::chrono::seconds(20));

// Runs the UI thread's events for `tiempo`, for what must not happen meanwhile.
void dejar_correr(std::chrono::milliseconds tiempo);

// The texts of column `columna` of `tabla`, top to bottom as shown.
QStringList columna_mostrada(const QTableView* tabla, int columna);
// Row `fila` of `tabla` as shown, its first `columnas` cells joined by " | ".
QString fila_mostrada(const QTableView* tabla, int fila, int columnas);
// A click on the header of column `columna`, as the user sorts.
void pulsar_encabezado(QTableView* tabla, int columna);

// What the run window showed when a message box came up.
enum class Proceso { ninguna, progreso, panel };

// One message box as the user saw it.
struct Caja {
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    QString titulo;
    QString texto;
    Proceso proceso = Proceso::ninguna;
    bool sobre_ventana = true;  // owned by the main window
    int botones = QMessageBox::Ok;

    bool operator==(const Caja&) const = default;
};

Caja informacion(QString titulo, QString texto, Proceso proceso = Proceso::ninguna);
Caja advertencia(QString titulo, QString texto, Proceso proceso = Proceso::ninguna);
Caja error(QString titulo, QString texto, Proceso proceso = Proceso::ninguna);
void PrintTo(const Caja& caja, std::ostream* os);

// Answers every message box that becomes the active modal widget with its default (OK)
// button, and records the sequence. A single-shot timer re-arms itself, because the run
// window is the active modal widget before a box comes up.
class CajasRespondidas : public QObject {
public:
    explicit CajasRespondidas(const QWidget* ventana);

    const std::vector<Caja>& vistas() const { return vistas_; }

private:
    void revisar();

    const QWidget* ventana_;
    QPointer<QMessageBox> respondida_;
    std::vector<Caja> vistas_;
};

// The visible run window of `ventana`, if any.
app::VentanaProceso* ventana_de_proceso(const QWidget& ventana);

// A shown main window whose dialogs are answered by DialogosDePrueba and whose boxes are
// answered and recorded, with a fresh folder for the files of the test. The worker waits
// 50 ms instead of 1.5 s.
class Escritorio : public ::testing::Test {
protected:
    Escritorio();
    ~Escritorio() override;

    // Replaces the window (its dialogs and its record of boxes too) with one whose workers
    // are started by `arrancar`.
    void abrir_ventana(app::Arranque arrancar);

    // An absolute path in the test's folder.
    QString en_carpeta(const QString& nombre) const { return QDir(carpeta.path()).filePath(nombre); }
    // The names in the test's folder, sorted.
    QStringList archivos() const;
    // Fills the three taxpayer fields and the workbook path.
    void llenar(const QString& ruc, const QString& periodo, const QString& razon,
                const QString& archivo);

    QTemporaryDir carpeta;
    DialogosDePrueba* dialogos = nullptr;  // owned by the window
    std::unique_ptr<app::VentanaPrincipal> ventana;
    std::unique_ptr<CajasRespondidas> cajas;
};

}  // namespace kestravo::test
