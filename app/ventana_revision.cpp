#include "app/ventana_revision.h"

#include <QApplication>
#include <QCheckBox>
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
#include <cstddef>
#include <exception>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "app/cajas.h"
#include "app/dialogos.h"
#include "app/modelo_observaciones.h"
#include "app/puntero_ocupado.h"
#include "app/recursos.h"
#include "app/texto_qt.h"
#include "run/escribir_revision.h"

namespace kestravo::app {

namespace {

void preparar_tabla(QTableView* tabla) {
    tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla->setAlternatingRowColors(true);
    tabla->setWordWrap(false);
    tabla->verticalHeader()->hide();
    // Rows of one height: the view never measures a row's content, which a million rows
    // would make slow.
    tabla->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tabla->verticalHeader()->setDefaultSectionSize(tabla->fontMetrics().height() + 8);
}

// «12 observaciones, 3 rechazos probables», «Sin observaciones».
QString resumen(std::size_t observaciones, std::size_t rechazos) {
    if (observaciones == 0) return "Sin observaciones";
    return QString("%1 %2, %3 %4")
        .arg(observaciones)
        .arg(observaciones == 1 ? "observación" : "observaciones")
        .arg(rechazos)
        .arg(rechazos == 1 ? "rechazo probable" : "rechazos probables");
}

}  // namespace

VentanaRevision::VentanaRevision(QWidget* ventana, Revision revision, QString ruta_excel,
                                 Dialogos& dialogos)
    : QWidget(ventana, Qt::Window),
      revision_(std::make_shared<const Revision>(std::move(revision))),
      // Resolved now: the report is proposed beside the workbook that was reviewed, whatever
      // the current folder is when it is saved.
      ruta_excel_(QDir::cleanPath(QDir::current().absoluteFilePath(ruta_excel))),
      dialogos_(dialogos) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Revisión antes de subir - " + QFileInfo(ruta_excel_).fileName());
    setWindowIcon(QIcon(ruta_recursos("logo.ico")));

    auto* capas = new QVBoxLayout(this);
    capas->setContentsMargins(12, 12, 12, 12);
    capas->setSpacing(10);

    const std::size_t rechazos = revision_->rechazos();
    lbl_resumen = new QLabel(resumen(revision_->observaciones.size(), rechazos), this);
    lbl_resumen->setTextFormat(Qt::PlainText);
    lbl_resumen->setFont(QFont("Arial", 11, QFont::Bold));
    if (revision_->observaciones.empty()) {
        lbl_resumen->setStyleSheet("color: #008000;");
    } else if (rechazos > 0) {
        lbl_resumen->setStyleSheet("color: #b00020;");
    }
    capas->addWidget(lbl_resumen);

    pestanas = new QTabWidget(this);
    pestanas->addTab(pestana_observaciones(), "Observaciones");
    pestanas->addTab(pestana_resumen(), "Resumen");
    capas->addWidget(pestanas, 1);

    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    btn_guardar = new QPushButton("Guardar informe…", this);
    pie->addWidget(btn_guardar);
    capas->addLayout(pie);

    connect(btn_guardar, &QPushButton::clicked, this, &VentanaRevision::guardar_informe);
    resize(900, 560);
}

QWidget* VentanaRevision::pestana_observaciones() {
    auto* pagina = new QWidget;
    auto* pila = new QVBoxLayout(pagina);
    pila->setContentsMargins(8, 8, 8, 8);
    pila->setSpacing(6);

    chk_solo_rechazos = new QCheckBox("Solo rechazos", pagina);
    pila->addWidget(chk_solo_rechazos);

    modelo_ = new ModeloObservaciones(revision_, this);
    vista_ = new VistaDeObservaciones(modelo_, this);
    tabla_observaciones = new QTableView(pagina);
    preparar_tabla(tabla_observaciones);
    tabla_observaciones->setModel(vista_);
    QHeaderView* encabezado = tabla_observaciones->horizontalHeader();
    const int caracter = tabla_observaciones->fontMetrics().averageCharWidth();
    const int anchos[] = {8, 22, 18, 20, 10};  // in characters; Mensaje takes the rest
    for (int c = 0; c < static_cast<int>(std::size(anchos)); ++c) {
        encabezado->resizeSection(c, anchos[c] * caracter + 16);
    }
    encabezado->setStretchLastSection(true);
    // Shown as the review gives them, by Excel row, until the user sorts: no column is
    // marked, and no million-row sort runs before the window opens.
    encabezado->setSortIndicator(-1, Qt::AscendingOrder);
    tabla_observaciones->setSortingEnabled(true);
    pila->addWidget(tabla_observaciones, 1);

    connect(chk_solo_rechazos, &QCheckBox::toggled, vista_, &VistaDeObservaciones::solo_rechazos);
    return pagina;
}

QWidget* VentanaRevision::pestana_resumen() {
    auto* pagina = new QWidget;
    auto* pila = new QVBoxLayout(pagina);
    pila->setContentsMargins(8, 8, 8, 8);

    const std::vector<TotalPorTipo>& totales = revision_->resumen;
    tabla_totales = new QTableWidget(static_cast<int>(totales.size()), 5, pagina);
    preparar_tabla(tabla_totales);
    tabla_totales->setHorizontalHeaderLabels({"TIPO CP", "Documentos", "Base", "IGV", "Total"});
    for (int f = 0; f < tabla_totales->rowCount(); ++f) {
        const TotalPorTipo& t = totales[static_cast<std::size_t>(f)];
        const QString celdas[] = {qs(t.tipo_cp), QString::number(t.documentos),
                                  qs(texto_de_centimos(t.base)), qs(texto_de_centimos(t.igv)),
                                  qs(texto_de_centimos(t.total))};
        for (int c = 0; c < 5; ++c) {
            auto* celda = new QTableWidgetItem(celdas[c]);
            celda->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            if (c > 0) celda->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (f + 1 == tabla_totales->rowCount()) {  // the grand total
                QFont negrita = celda->font();
                negrita.setBold(true);
                celda->setFont(negrita);
            }
            tabla_totales->setItem(f, c, celda);
        }
    }
    tabla_totales->resizeColumnsToContents();
    QHeaderView* encabezado = tabla_totales->horizontalHeader();
    const int minimo = tabla_totales->fontMetrics().averageCharWidth() * 14;
    for (int c = 0; c < 5; ++c) {
        encabezado->resizeSection(c, std::max(encabezado->sectionSize(c), minimo));
    }
    pila->addWidget(tabla_totales, 1);
    return pagina;
}

void VentanaRevision::guardar_informe() {
    const QFileInfo libro(ruta_excel_);
    const QString ruta = dialogos_.guardar_informe(
        this, QDir(libro.path()).filePath(libro.completeBaseName() + "_revision.xlsx"));
    if (ruta.isEmpty()) return;
    try {
        const PunteroOcupado ocupado;
        escribir_revision(*revision_, ruta.toStdString());
    } catch (const std::exception& e) {
        mostrar_caja(this, QMessageBox::Critical, TituloDeCaja::error,
                     "No se pudo guardar el informe: " + QString::fromUtf8(e.what()));
        return;
    }
    mostrar_caja(this, QMessageBox::Information, TituloDeCaja::exito,
                 "Informe guardado en:\n" + QDir::toNativeSeparators(ruta));
}

}  // namespace kestravo::app
