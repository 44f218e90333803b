/*
 * Holds what the report windows have in common: the frame, the save command and the look of their
 * tables. The constructor only records paths and window properties; a derived class then calls
 * construir once with its finished pages, which creates the widgets and wires the button. A click
 * runs guardar_informe, which asks for a path, refuses one that was read as input, and hands the
 * rest to the derived class's escribir_informe. The two free functions at the end style tables and
 * need no window state.
 */
#include "app/ventana_de_informe.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <exception>

#include "app/cajas.h"
#include "app/dialogos.h"
#include "app/puntero_ocupado.h"
#include "app/recursos.h"
#include "platform/rutas.h"

namespace kestravo::app {

// The public widget pointers stay null until construir runs. The dialogs are held by reference, so
// they must outlive this window.
VentanaDeInforme::VentanaDeInforme(QWidget* ventana, const QString& titulo,
                                   const QString& ruta_excel, QString sufijo, QStringList entradas,
                                   Dialogos& dialogos)
    : QWidget(ventana, Qt::Window),
      ruta_excel_(QDir::cleanPath(QDir::current().absoluteFilePath(ruta_excel))),
      sufijo_(std::move(sufijo)),
      entradas_(std::move(entradas)),
      dialogos_(dialogos) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(titulo + " - " + QFileInfo(ruta_excel_).fileName());
    setWindowIcon(QIcon(ruta_recursos("logo.ico")));
    // With the workbook added to the other inputs, one pass over the list protects them all when
    // saving.
    entradas_ << ruta_excel_;
}

// Adding a page to the tabs also reparents it, so the window ends up owning the pages. Tabs follow
// the order of the vector.
void VentanaDeInforme::construir(const QString& resumen, const QString& color,
                                 const std::vector<std::pair<QWidget*, QString>>& paginas) {
    auto* capas = new QVBoxLayout(this);
    capas->setContentsMargins(12, 12, 12, 12);
    capas->setSpacing(10);

    lbl_resumen = new QLabel(resumen, this);
    // Plain text keeps a summary containing "<" or "&" from being read as markup.
    lbl_resumen->setTextFormat(Qt::PlainText);
    lbl_resumen->setWordWrap(true);
    lbl_resumen->setFont(QFont("Arial", 11, QFont::Bold));
    if (!color.isEmpty()) lbl_resumen->setStyleSheet("color: " + color + ";");
    capas->addWidget(lbl_resumen);

    pestanas = new QTabWidget(this);
    for (const auto& [pagina, nombre] : paginas) pestanas->addTab(pagina, nombre);
    capas->addWidget(pestanas, 1);

    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    btn_guardar = new QPushButton("Guardar informe…", this);
    pie->addWidget(btn_guardar);
    capas->addLayout(pie);

    connect(btn_guardar, &QPushButton::clicked, this, &VentanaDeInforme::guardar_informe);
}

void VentanaDeInforme::guardar_informe() {
    const QFileInfo libro(ruta_excel_);
    // Only the last extension is dropped: "compras.enero.xlsx" with the suffix "_revision.xlsx"
    // proposes "compras.enero_revision.xlsx" in the same folder.
    const QString ruta = dialogos_.guardar_informe(
        this, QDir(libro.path()).filePath(libro.completeBaseName() + sufijo_));
    if (ruta.isEmpty()) return;
    // The save dialog's «replace?» would let one click destroy what the report is about.
    const auto es_destino = [&](const QString& entrada) {
        return plataforma::mismo_archivo(entrada.toStdString(), ruta.toStdString());
    };
    // This must come before the writer is called, while the chosen file is still untouched.
    if (std::any_of(entradas_.begin(), entradas_.end(), es_destino)) {
        mostrar_caja(this, QMessageBox::Critical, TituloDeCaja::error,
                     "No se pudo guardar el informe: no puede escribirse sobre el libro ni sobre "
                     "los archivos que se leyeron. Elija otro nombre.");
        return;
    }
    try {
        // Scoped to the try block, so it is destroyed before either message box opens, on failure
        // as on success.
        const PunteroOcupado ocupado;
        escribir_informe(ruta.toStdString());
    } catch (const std::exception& e) {
        mostrar_caja(this, QMessageBox::Critical, TituloDeCaja::error,
                     "No se pudo guardar el informe: " + QString::fromUtf8(e.what()));
        return;
    }
    mostrar_caja(this, QMessageBox::Information, TituloDeCaja::exito,
                 "Informe guardado en:\n" + QDir::toNativeSeparators(ruta));
}

void preparar_tabla(QTableView* tabla) {
    tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla->setAlternatingRowColors(true);
    tabla->setWordWrap(false);
    tabla->verticalHeader()->hide();
    tabla->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The height is taken from the font at this moment: a 16 px font gives 24 px rows.
    tabla->verticalHeader()->setDefaultSectionSize(tabla->fontMetrics().height() + 8);
}

// The caller puts the grand total last, since bold goes by position. An empty list gives just the
// headers, and a line shorter than the headers leaves its remaining cells empty.
QTableWidget* tabla_de_totales(QWidget* padre, const QStringList& encabezados,
                               const std::vector<QStringList>& lineas) {
    auto* tabla = new QTableWidget(static_cast<int>(lineas.size()),
                                   static_cast<int>(encabezados.size()), padre);
    preparar_tabla(tabla);
    tabla->setHorizontalHeaderLabels(encabezados);
    for (int f = 0; f < tabla->rowCount(); ++f) {
        const QStringList& celdas = lineas[static_cast<std::size_t>(f)];
        for (int c = 0; c < celdas.size(); ++c) {
            auto* celda = new QTableWidgetItem(celdas[c]);
            celda->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (c > 0) celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (f + 1 == tabla->rowCount()) {
                QFont negrita = celda->font();
                negrita.setBold(true);
                celda->setFont(negrita);
            }
            tabla->setItem(f, c, celda);
        }
    }
    // Must follow the filling: widths are measured from the items, bold ones included.
    tabla->resizeColumnsToContents();
    return tabla;
}

}  // namespace kestravo::app
