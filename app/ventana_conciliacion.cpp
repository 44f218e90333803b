#include "app/ventana_conciliacion.h"

#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstddef>
#include <exception>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/cajas.h"
#include "app/dialogos.h"
#include "app/modelo_hallazgos.h"
#include "app/puntero_ocupado.h"
#include "app/recursos.h"
#include "app/texto_qt.h"
#include "conciliacion/resumen_lado_a_lado.h"
#include "run/conciliar_libro.h"
#include "run/escribir_conciliacion.h"
#include "sheet/renderizado.h"

namespace kestravo::app {

namespace {

constexpr Clase kClases[] = {Clase::solo_en_propuesta, Clase::solo_en_libro, Clase::diferencia,
                             Clase::anulado, Clase::duplicado};

void preparar_tabla(QTableView* tabla) {
    tabla->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabla->setSelectionBehavior(QAbstractItemView::SelectRows);
    tabla->setAlternatingRowColors(true);
    tabla->setWordWrap(false);
    tabla->verticalHeader()->hide();
    // Rows of one height: the view never measures a row's content, which a million findings
    // would make slow.
    tabla->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tabla->verticalHeader()->setDefaultSectionSize(tabla->fontMetrics().height() + 8);
}

// «1,204», as an accountant in Peru groups thousands.
QString cantidad(std::size_t n) {
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(static_cast<qulonglong>(n));
}

// «1,204 coinciden · 3 faltan en el libro · 5 faltan en la propuesta · 2 con diferencias»,
// then the voided and duplicated documents when there are any. The differences count
// documents, not their differing fields.
QString linea_de_resumen(const Conciliacion& c) {
    std::size_t solo_propuesta = 0, solo_libro = 0, anulados = 0, duplicados = 0;
    std::unordered_set<const Documento*> con_diferencias;
    for (const Hallazgo& h : c.hallazgos) {
        switch (h.clase) {
            case Clase::solo_en_propuesta: ++solo_propuesta; break;
            case Clase::solo_en_libro: ++solo_libro; break;
            case Clase::diferencia: con_diferencias.insert(h.libro); break;
            case Clase::anulado: ++anulados; break;
            case Clase::duplicado: ++duplicados; break;
        }
    }
    const auto parte = [](std::size_t n, const char* uno, const char* varios) {
        return cantidad(n) + " " + (n == 1 ? uno : varios);
    };
    QStringList partes = {
        parte(c.coinciden, "coincide", "coinciden"),
        parte(solo_propuesta, "falta en el libro", "faltan en el libro"),
        parte(solo_libro, "falta en la propuesta", "faltan en la propuesta"),
        parte(con_diferencias.size(), "con diferencias", "con diferencias")};
    if (anulados > 0) partes << parte(anulados, "anulado en la propuesta", "anulados en la propuesta");
    if (duplicados > 0) partes << parte(duplicados, "duplicado", "duplicados");
    return partes.join(" · ");
}

}  // namespace

VentanaConciliacion::VentanaConciliacion(QWidget* ventana,
                                         std::shared_ptr<const ConciliacionDelLibro> conciliacion,
                                         QString ruta_excel, QStringList propuesta,
                                         Dialogos& dialogos)
    : QWidget(ventana, Qt::Window),
      conciliacion_(std::move(conciliacion)),
      // Resolved now, as the review's window does: the report is proposed beside the workbook.
      ruta_excel_(QDir::cleanPath(QDir::current().absoluteFilePath(ruta_excel))),
      propuesta_(std::move(propuesta)),
      dialogos_(dialogos) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("Conciliación con la propuesta SUNAT - " + QFileInfo(ruta_excel_).fileName());
    setWindowIcon(QIcon(ruta_recursos("logo.ico")));

    auto* capas = new QVBoxLayout(this);
    capas->setContentsMargins(12, 12, 12, 12);
    capas->setSpacing(10);

    const Conciliacion& c = conciliacion_->conciliacion;
    lbl_resumen = new QLabel(linea_de_resumen(c), this);
    lbl_resumen->setTextFormat(Qt::PlainText);
    lbl_resumen->setWordWrap(true);
    lbl_resumen->setFont(QFont("Arial", 11, QFont::Bold));
    lbl_resumen->setStyleSheet(c.hallazgos.empty() ? "color: #008000;" : "color: #b00020;");
    capas->addWidget(lbl_resumen);

    pestanas = new QTabWidget(this);
    pestanas->addTab(pestana_hallazgos(), "Hallazgos");
    pestanas->addTab(pestana_resumen(), "Resumen");
    capas->addWidget(pestanas, 1);

    auto* pie = new QHBoxLayout;
    pie->addStretch(1);
    btn_guardar = new QPushButton("Guardar informe…", this);
    pie->addWidget(btn_guardar);
    capas->addLayout(pie);

    connect(btn_guardar, &QPushButton::clicked, this, &VentanaConciliacion::guardar_informe);
    resize(1200, 600);
}

QWidget* VentanaConciliacion::pestana_hallazgos() {
    auto* pagina = new QWidget;
    auto* pila = new QVBoxLayout(pagina);
    pila->setContentsMargins(8, 8, 8, 8);
    pila->setSpacing(6);

    auto* fila_filtro = new QHBoxLayout;
    fila_filtro->addWidget(new QLabel("Clase:", pagina));
    combo_clase = new QComboBox(pagina);
    combo_clase->addItem("Todas las clases");
    for (Clase clase : kClases) combo_clase->addItem(qs(nombre_clase(clase)));
    combo_clase->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    fila_filtro->addWidget(combo_clase);
    fila_filtro->addStretch(1);
    pila->addLayout(fila_filtro);

    modelo_ = new ModeloHallazgos(conciliacion_, this);
    vista_ = new VistaDeHallazgos(modelo_, this);
    tabla_hallazgos = new QTableView(pagina);
    preparar_tabla(tabla_hallazgos);
    tabla_hallazgos->setModel(vista_);
    QHeaderView* encabezado = tabla_hallazgos->horizontalHeader();
    const int caracter = tabla_hallazgos->fontMetrics().averageCharWidth();
    // In characters; Mensaje takes the rest. The CAR is 27 digits and letters, measured as
    // such: a proportional font's average character is narrower than a digit.
    const int anchos[] = {17, 0, 7, 6, 10, 6, 14, 6, 13, 11, 11};
    for (int c = 0; c < static_cast<int>(std::size(anchos)); ++c) {
        encabezado->resizeSection(c, anchos[c] * caracter + 16);
    }
    const QFontMetrics medida = tabla_hallazgos->fontMetrics();
    encabezado->resizeSection(ModeloHallazgos::car,
                              medida.horizontalAdvance(QString(27, QChar('0'))) + 16);
    // The parts' names are few and known: their column fits the longest, within reason.
    int archivo = encabezado->sectionSize(ModeloHallazgos::archivo);
    for (const std::string& parte : conciliacion_->nombres_de_partes) {
        archivo = std::max(archivo, medida.horizontalAdvance(qs(parte)) + 16);
    }
    encabezado->resizeSection(ModeloHallazgos::archivo, std::min(archivo, 40 * caracter + 16));
    encabezado->setStretchLastSection(true);
    // In the reconciliation's order (workbook rows, then the proposal's lines) until the user
    // sorts.
    encabezado->setSortIndicator(-1, Qt::AscendingOrder);
    tabla_hallazgos->setSortingEnabled(true);
    pila->addWidget(tabla_hallazgos, 1);

    // A message is longer than its column: the chosen finding's is shown whole under the table.
    lbl_mensaje = new QLabel(pagina);
    lbl_mensaje->setTextFormat(Qt::PlainText);
    lbl_mensaje->setWordWrap(true);
    lbl_mensaje->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbl_mensaje->setMinimumHeight(2 * lbl_mensaje->fontMetrics().lineSpacing());
    lbl_mensaje->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pila->addWidget(lbl_mensaje);
    connect(tabla_hallazgos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& actual) {
                lbl_mensaje->setText(
                    actual.isValid()
                        ? qs(ModeloHallazgos::texto(modelo_->hallazgo(vista_->mapToSource(actual).row()),
                                                    ModeloHallazgos::mensaje))
                        : QString());
            });

    connect(combo_clase, &QComboBox::currentIndexChanged, vista_, [this](int i) {
        vista_->solo_clase(i <= 0 ? std::nullopt
                                  : std::optional<Clase>(kClases[static_cast<std::size_t>(i - 1)]));
    });
    return pagina;
}

QWidget* VentanaConciliacion::pestana_resumen() {
    auto* pagina = new QWidget;
    auto* pila = new QVBoxLayout(pagina);
    pila->setContentsMargins(8, 8, 8, 8);

    const std::vector<TotalesLadoALado> lineas = totales_lado_a_lado(conciliacion_->conciliacion);
    tabla_totales = new QTableWidget(static_cast<int>(lineas.size()), 9, pagina);
    preparar_tabla(tabla_totales);
    tabla_totales->setHorizontalHeaderLabels(
        {"TIPO CP", "Libro: documentos", "Libro: base", "Libro: IGV", "Libro: total",
         "Propuesta: documentos", "Propuesta: base", "Propuesta: IGV", "Propuesta: total"});
    for (int f = 0; f < tabla_totales->rowCount(); ++f) {
        const TotalesLadoALado& l = lineas[static_cast<std::size_t>(f)];
        QStringList celdas = {qs(l.tipo_cp)};
        for (const TotalDeTipo* t : {l.libro, l.propuesta}) {
            const TotalDeTipo vacio;
            const TotalDeTipo& lado = t ? *t : vacio;
            celdas << QString::number(lado.documentos) << qs(texto_de_centimos(lado.base))
                   << qs(texto_de_centimos(lado.igv)) << qs(texto_de_centimos(lado.total));
        }
        for (int c = 0; c < celdas.size(); ++c) {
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
    pila->addWidget(tabla_totales, 1);
    return pagina;
}

void VentanaConciliacion::guardar_informe() {
    const QFileInfo libro(ruta_excel_);
    const QString ruta = dialogos_.guardar_informe(
        this, QDir(libro.path()).filePath(libro.completeBaseName() + "_conciliacion.xlsx"));
    if (ruta.isEmpty()) return;
    // The save dialog's «replace?» would let one click destroy what was reconciled.
    const QFileInfo destino(ruta);
    const auto es_destino = [&](const QString& entrada) {
        const QFileInfo f(entrada);
        return f.exists() && destino.exists() ? f.canonicalFilePath() == destino.canonicalFilePath()
                                              : f.absoluteFilePath() == destino.absoluteFilePath();
    };
    if (es_destino(ruta_excel_) || std::any_of(propuesta_.begin(), propuesta_.end(), es_destino)) {
        mostrar_caja(this, QMessageBox::Critical, TituloDeCaja::error,
                     "No se pudo guardar el informe: no puede escribirse sobre el libro ni sobre "
                     "la propuesta. Elija otro nombre.");
        return;
    }
    try {
        const PunteroOcupado ocupado;
        escribir_conciliacion(conciliacion_->conciliacion, ruta.toStdString());
    } catch (const std::exception& e) {
        mostrar_caja(this, QMessageBox::Critical, TituloDeCaja::error,
                     "No se pudo guardar el informe: " + QString::fromUtf8(e.what()));
        return;
    }
    mostrar_caja(this, QMessageBox::Information, TituloDeCaja::exito,
                 "Informe guardado en:\n" + QDir::toNativeSeparators(ruta));
}

}  // namespace kestravo::app
