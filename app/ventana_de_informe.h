#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QTableWidget;

namespace kestravo::app {

class Dialogos;

// What the review's and the reconciliation's windows share: a window of its own over
// `ventana`, which owns it and which it deletes itself from when closed; a summary line, tabs,
// and «Guardar informe…», which proposes the report beside the workbook.
class VentanaDeInforme : public QWidget {
    Q_OBJECT

public:
    // The command of "Guardar informe…".
    void guardar_informe();

    QLabel* lbl_resumen = nullptr;
    QTabWidget* pestanas = nullptr;
    QPushButton* btn_guardar = nullptr;

protected:
    // `ruta_excel` is resolved now: the report is proposed beside the workbook, whatever the
    // current folder is when it is saved. `sufijo` ends the proposed name
    // («compras_revision.xlsx»); `entradas` are the files besides the workbook that the
    // report must not replace.
    VentanaDeInforme(QWidget* ventana, const QString& titulo, const QString& ruta_excel,
                     QString sufijo, QStringList entradas, Dialogos& dialogos);

    // Lays out the summary line, the tabs (each a page and its name) and the button.
    void construir(const QString& resumen, const QString& color,
                   const std::vector<std::pair<QWidget*, QString>>& paginas);
    // Writes the report at `ruta`; throws with the reason when it cannot.
    virtual void escribir_informe(const std::string& ruta) const = 0;

    QString ruta_excel_;

private:
    QString sufijo_;
    QStringList entradas_;
    Dialogos& dialogos_;
};

// A table of one row height, read-only, selected by rows: the view never measures a row's
// content, which a million rows would make slow.
void preparar_tabla(QTableView* tabla);

// A table of totals under `encabezados`, one line per element of `lineas`: the amounts right
// aligned, the last line (the grand total) in bold, the columns as wide as their contents.
QTableWidget* tabla_de_totales(QWidget* padre, const QStringList& encabezados,
                               const std::vector<QStringList>& lineas);

}  // namespace kestravo::app
