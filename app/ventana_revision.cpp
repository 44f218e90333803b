/*
 * Builds the window that shows a finished review in two tabs, observations and totals, and writes
 * its report. The constructor picks the headline and its colour, then hands both tabs to
 * `construir`. The review is held as one shared, constant object, which the observations model,
 * the totals table and `escribir_informe` all read, so the screen and the report come from the
 * same data.
 */
#include "app/ventana_revision.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>
#include <vector>

#include "app/dialogos.h"
#include "app/modelo_observaciones.h"
#include "app/texto_qt.h"
#include "run/escribir_revision.h"

namespace kestravo::app {

namespace {

// «12 observaciones, 3 rechazos probables», «Sin observaciones».
QString resumen(std::size_t observaciones, std::size_t rechazos) {
    // Zero gets its own sentence; otherwise each noun agrees with its own count: 12 and 1 give "12
    // observaciones, 1 rechazo probable".
    if (observaciones == 0) return "Sin observaciones";
    return QString("%1 %2, %3 %4")
        .arg(observaciones)
        .arg(observaciones == 1 ? "observación" : "observaciones")
        .arg(rechazos)
        .arg(rechazos == 1 ? "rechazo probable" : "rechazos probables");
}

}  // namespace

VentanaRevision::VentanaRevision(QWidget* ventana, Revision revision, const QString& ruta_excel,
                                 Dialogos& dialogos)
    : VentanaDeInforme(ventana, "Revisión antes de subir", ruta_excel, "_revision.xlsx", {},
                       dialogos),
      revision_(std::make_shared<const Revision>(std::move(revision))) {
    const std::size_t rechazos = revision_->rechazos();
    // Green when there is nothing to report, red from the first probable rejection, and an empty
    // colour when there are only milder observations.
    const QString color = revision_->observaciones.empty() ? "#008000"
                          : rechazos > 0                   ? "#b00020"
                                                           : QString();
    // The tabs are built here in the body, not passed to the base constructor, because both read
    // `revision_`, which is set only after the base is constructed.
    construir(resumen(revision_->observaciones.size(), rechazos), color,
              {{pestana_observaciones(), "Observaciones"}, {pestana_resumen(), "Resumen"}});
    resize(900, 560);
}

QWidget* VentanaRevision::pestana_observaciones() {
    auto* pagina = new QWidget;
    auto* pila = new QVBoxLayout(pagina);
    pila->setContentsMargins(8, 8, 8, 8);
    pila->setSpacing(6);

    chk_solo_rechazos = new QCheckBox("Solo rechazos", pagina);
    pila->addWidget(chk_solo_rechazos);

    // The model shares ownership of the review, and the table shows it through `vista_`, which
    // stands between them to filter and sort. Both belong to the window.
    modelo_ = new ModeloObservaciones(revision_, this);
    vista_ = new VistaDeObservaciones(modelo_, this);
    tabla_observaciones = new QTableView(pagina);
    preparar_tabla(tabla_observaciones);
    tabla_observaciones->setModel(vista_);
    QHeaderView* encabezado = tabla_observaciones->horizontalHeader();
    const int caracter = tabla_observaciones->fontMetrics().averageCharWidth();
    const int anchos[] = {8, 22, 18, 20, 10};  // in characters; Mensaje takes the rest
    for (int c = 0; c < static_cast<int>(std::size(anchos)); ++c) {
        // With characters averaging 7 pixels, the first column gets 8 * 7 + 16 = 72 pixels.
        encabezado->resizeSection(c, anchos[c] * caracter + 16);
    }
    encabezado->setStretchLastSection(true);
    // Shown as the review gives them, by Excel row, until the user sorts: no column is
    // marked, and no million-row sort runs before the window opens.
    encabezado->setSortIndicator(-1, Qt::AscendingOrder);
    // Must follow the indicator's reset: turning sorting on sorts at once by whichever column the
    // indicator marks.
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
    std::vector<QStringList> filas;
    for (const TotalPorTipo& t : totales) {
        // The cells are in the order of the headers passed below, and the amounts go from céntimos
        // to text here.
        filas.push_back({qs(t.tipo_cp), QString::number(t.documentos), qs(texto_de_centimos(t.base)),
                         qs(texto_de_centimos(t.igv)), qs(texto_de_centimos(t.total))});
    }
    tabla_totales = tabla_de_totales(pagina, {"TIPO CP", "Documentos", "Base", "IGV", "Total"}, filas);
    QHeaderView* encabezado = tabla_totales->horizontalHeader();
    const int minimo = tabla_totales->fontMetrics().averageCharWidth() * 14;
    for (int c = 0; c < 5; ++c) {
        // Only widens: with a minimum of 98 pixels, a section of 60 grows to 98 and one of 120
        // stays. The loop's 5 must match the number of headers.
        encabezado->resizeSection(c, std::max(encabezado->sectionSize(c), minimo));
    }
    pila->addWidget(tabla_totales, 1);
    return pagina;
}

void VentanaRevision::escribir_informe(const std::string& ruta) const {
    escribir_revision(*revision_, ruta);
}

}  // namespace kestravo::app
