/*
 * Builds the window that presents a reconciliation: a line of counts, a tab with the findings and
 * a tab with each document type's totals on both sides. Everything is read from the one shared
 * reconciliation, which has to be in its member before the tabs are built. Findings reach the
 * table through a model and then a sorting and filtering view, so a row chosen in the table is
 * mapped back through that view before its finding is looked up.
 */
#include "app/ventana_conciliacion.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLocale>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "app/modelo_hallazgos.h"
#include "app/texto_qt.h"
#include "conciliacion/resumen_lado_a_lado.h"
#include "run/conciliar_libro.h"
#include "run/escribir_conciliacion.h"
#include "sheet/renderizado.h"

namespace kestravo::app {

namespace {

// The combo box is filled in this order after its "all" entry, and its handler turns a position
// back into a clase through the same array. A clase left out of here cannot be chosen in the
// filter.
constexpr Clase kClases[] = {Clase::solo_en_propuesta, Clase::solo_en_libro, Clase::diferencia,
                             Clase::anulado, Clase::duplicado};

// «1,204», as an accountant in Peru groups thousands.
QString cantidad(std::size_t n) {
    // The locale is fixed because the system's own might write the same count as 1.204.
    return QLocale(QLocale::English, QLocale::UnitedStates).toString(static_cast<qulonglong>(n));
}

// «1,204 coinciden · 3 faltan en el libro · 5 faltan en la propuesta · 2 con diferencias»,
// then the voided and duplicated documents when there are any. The differences count
// documents, not their differing fields.
QString linea_de_resumen(const Conciliacion& c) {
    std::size_t solo_propuesta = 0, solo_libro = 0, anulados = 0, duplicados = 0;
    // Keyed by the document's address: three findings on fields of one workbook document share
    // h.libro and count once.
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
    // Only 1 takes the singular, so zero reads "0 faltan en el libro".
    const auto parte = [](std::size_t n, const char* uno, const char* varios) {
        return cantidad(n) + " " + (n == 1 ? uno : varios);
    };
    // These four parts appear even at zero, so the line always states how both sides compare.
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
                                         const QString& ruta_excel, const QStringList& propuesta,
                                         Dialogos& dialogos)
    : VentanaDeInforme(ventana, "Conciliación con la propuesta SUNAT", ruta_excel,
                       "_conciliacion.xlsx", propuesta, dialogos),
      conciliacion_(std::move(conciliacion)) {
    // Read through the member: the parameter was moved from in the initializer list and is now
    // null.
    const Conciliacion& c = conciliacion_->conciliacion;
    // Both tabs are built while the arguments are evaluated, findings first, as a braced list goes
    // from left to right. Green is kept for a reconciliation with no findings at all; a single
    // duplicate is enough for red.
    construir(linea_de_resumen(c), c.hallazgos.empty() ? "#008000" : "#b00020",
              {{pestana_hallazgos(), "Hallazgos"}, {pestana_resumen(), "Resumen"}});
    resize(1200, 600);
}

// The page is returned without a parent, so the caller has to place it in one. The model and the
// view belong to the window instead, and the handlers connected below reach them through its
// members.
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
    // Set before the widths and the selection handler: a header has no sections to resize until a
    // model gives it columns, and setModel installs a new selection model, so a connection made
    // earlier would be to the old one.
    tabla_hallazgos->setModel(vista_);
    QHeaderView* encabezado = tabla_hallazgos->horizontalHeader();
    const int caracter = tabla_hallazgos->fontMetrics().averageCharWidth();
    // In characters; Mensaje takes the rest. The CAR is 27 digits and letters, measured as
    // such: a proportional font's average character is narrower than a digit.
    const int anchos[] = {17, 0, 7, 6, 10, 6, 14, 6, 13, 11, 11};
    // With a 7-pixel character, an entry of 17 gives 17 * 7 + 16 = 135 pixels. The CAR's width is
    // replaced below, and the file column's serves as the minimum for its fit.
    for (int c = 0; c < static_cast<int>(std::size(anchos)); ++c) {
        encabezado->resizeSection(c, anchos[c] * caracter + 16);
    }
    const QFontMetrics medida = tabla_hallazgos->fontMetrics();
    const auto car = static_cast<int>(ColumnaDeHallazgo::car);
    const auto archivo_col = static_cast<int>(ColumnaDeHallazgo::archivo);
    encabezado->resizeSection(car,
                              medida.horizontalAdvance(QString(27, QChar('0'))) + 16);
    // The parts' names are few and known: their column fits the longest, within reason.
    int archivo = encabezado->sectionSize(archivo_col);
    for (const std::string& parte : conciliacion_->nombres_de_partes) {
        archivo = std::max(archivo, medida.horizontalAdvance(qs(parte)) + 16);
    }
    // At 7 pixels a character the limit is 40 * 7 + 16 = 296 pixels; a longer name is cut, and the
    // cell's tooltip shows it whole.
    encabezado->resizeSection(archivo_col, std::min(archivo, 40 * caracter + 16));
    encabezado->setStretchLastSection(true);
    // In the reconciliation's order (workbook rows, then the proposal's lines) until the user
    // sorts.
    encabezado->setSortIndicator(-1, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the indicator's column, so the indicator has to be at -1
    // before this call.
    tabla_hallazgos->setSortingEnabled(true);
    pila->addWidget(tabla_hallazgos, 1);

    // A message is longer than its column: the chosen finding's is shown whole under the table.
    lbl_mensaje = new QLabel(pagina);
    // A "<" inside a message must show as itself, not start markup.
    lbl_mensaje->setTextFormat(Qt::PlainText);
    lbl_mensaje->setWordWrap(true);
    lbl_mensaje->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Room for two lines is reserved, so the table keeps its height when the choice moves between
    // a one-line and a two-line message.
    lbl_mensaje->setMinimumHeight(2 * lbl_mensaje->fontMetrics().lineSpacing());
    lbl_mensaje->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pila->addWidget(lbl_mensaje);
    connect(tabla_hallazgos->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& actual) {
                // The current row counts in the view's order: after a sort, its row 0 may be the
                // model's row 7. With no current row the text is cleared, so no message is left
                // from an earlier choice.
                lbl_mensaje->setText(
                    actual.isValid()
                        ? qs(modelo_->hallazgo(vista_->mapToSource(actual).row()).mensaje)
                        : QString());
            });

    connect(combo_clase, &QComboBox::currentIndexChanged, vista_, [this](int i) {
        // Entry 0 is "all" and -1 means that nothing is selected; both lift the filter. Entry 1 is
        // kClases[0], hence the i - 1.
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
    std::vector<QStringList> filas;
    for (const TotalesLadoALado& l : lineas) {
        QStringList celdas = {qs(l.tipo_cp)};
        // Workbook first, then proposal, as in the headers below: the type's cell and four figures
        // for each side make the nine columns.
        for (const TotalDeTipo* t : {l.libro, l.propuesta}) {
            const TotalDeTipo vacio;
            // The pointer is null for a type that one side lacks. A default total takes its place,
            // so the row still has nine cells and the proposal's figures do not slide under the
            // workbook's headers.
            const TotalDeTipo& lado = t ? *t : vacio;
            celdas << QString::number(lado.documentos) << qs(texto_de_centimos(lado.base))
                   << qs(texto_de_centimos(lado.igv)) << qs(texto_de_centimos(lado.total));
        }
        filas.push_back(std::move(celdas));
    }
    tabla_totales = tabla_de_totales(
        pagina,
        {"TIPO CP", "Libro: documentos", "Libro: base", "Libro: IGV", "Libro: total",
         "Propuesta: documentos", "Propuesta: base", "Propuesta: IGV", "Propuesta: total"},
        filas);
    pila->addWidget(tabla_totales, 1);
    return pagina;
}

// Takes the reconciliation itself rather than the table, so the filter and the order chosen on
// screen do not change the report. Nothing is caught here: an exception from the writer goes on to
// the caller.
void VentanaConciliacion::escribir_informe(const std::string& ruta) const {
    escribir_conciliacion(conciliacion_->conciliacion, ruta);
}

}  // namespace kestravo::app
