#include "app/ventana_principal.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "app/cajas.h"
#include "app/corrida.h"
#include "app/dialogos.h"
#include "app/puntero_ocupado.h"
#include "app/recursos.h"
#include "app/ventana_proceso.h"
#include "app/ventana_conciliacion.h"
#include "app/ventana_revision.h"
#include "run/escribir_plantilla.h"
#include "run/tipos_registro.h"
#include "sheet/base/fallo.h"
#include "sheet/leer_hoja.h"

namespace kestravo::app {

namespace {

const QString kTitulo = "KESTRAVO - Procesador SIRE";
const QString kSoporte = "Soporte: (01) 640-9120 · soporte@kestravo.pe";

QComboBox* lista_de_registros(QWidget* padre, int ancho_caracteres) {
    auto* lista = new QComboBox(padre);
    for (const TipoRegistro& tipo : tipos_registro()) {
        lista->addItem(QString::fromUtf8(tipo.etiqueta.data(),
                                         static_cast<qsizetype>(tipo.etiqueta.size())));
    }
    lista->setCurrentIndex(0);
    lista->setEditable(false);
    lista->setMinimumContentsLength(ancho_caracteres);
    lista->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    return lista;
}

QLineEdit* campo(QWidget* padre, int ancho_caracteres) {
    auto* e = new QLineEdit(padre);
    e->setMaxLength(std::numeric_limits<int>::max());  // any text, of any length
    // Characters of the field's own font, plus its frame and text margins.
    e->setFixedWidth(e->fontMetrics().averageCharWidth() * ancho_caracteres + 8);
    return e;
}

// A field sits 5 px inside its grid cell on every side: the grid holds the
// margin box, not the field.
QHBoxLayout* con_margen(QWidget* hijo) {
    auto* caja = new QHBoxLayout;
    caja->setContentsMargins(5, 5, 5, 5);
    caja->addWidget(hijo);
    return caja;
}

std::string texto(const QLineEdit* e) { return e->text().toStdString(); }

}  // namespace

VentanaPrincipal::VentanaPrincipal(std::unique_ptr<Dialogos> dialogos,
                                   std::chrono::milliseconds espera, Arranque arrancar)
    : dialogos_(std::move(dialogos)), espera_(espera), arrancar_(std::move(arrancar)) {
    setWindowTitle(kTitulo);
    setFixedSize(550, 500);
    construir();
    setWindowIcon(QIcon(ruta_recursos("logo.ico")));
}

VentanaPrincipal::~VentanaPrincipal() = default;

QGroupBox* VentanaPrincipal::grupo(const QString& titulo, const QString& color_titulo,
                                   int relleno_h, int relleno_v) {
    auto* g = new QGroupBox(titulo, this);
    // The default style measures a title with an emoji too narrow and clips it; a styled
    // box lays its title out in the margin at full width.
    g->setStyleSheet(
        QString("QGroupBox { border: 1px solid #c8c8c8; border-radius: 3px; margin-top: 9px; }"
                "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left;"
                " left: 8px; padding: 0px; %1 }")
            .arg(color_titulo.isEmpty() ? QString() : "color: " + color_titulo + ";"));
    g->setContentsMargins(relleno_h, relleno_v + 8, relleno_h, relleno_v);
    return g;
}

void VentanaPrincipal::construir() {
    auto* capas = new QVBoxLayout(this);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);

    // 1. Heading
    auto* encabezado = new QLabel("CONVERTIDOR DE REGISTROS SIRE", this);
    encabezado->setFont(QFont("Arial", 12, QFont::Bold));
    encabezado->setContentsMargins(0, 10, 0, 10);
    capas->addWidget(encabezado, 0, Qt::AlignHCenter);

    const auto apilar_grupo = [&](QGroupBox* g) {
        auto* fila = new QHBoxLayout;
        fila->setContentsMargins(20, 5, 20, 5);
        fila->addWidget(g);
        capas->addLayout(fila);
    };

    // 2-5. Template download
    frame_plantillas = grupo(" 📥 Descargar Plantillas de Trabajo ", "#0056b3", 15, 10);
    auto* fila_plantillas = new QHBoxLayout(frame_plantillas);
    fila_plantillas->setContentsMargins(0, 0, 0, 0);
    fila_plantillas->setSpacing(0);
    auto* lbl_formato = new QLabel("Seleccione el formato que necesita:", frame_plantillas);
    lbl_formato->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    fila_plantillas->addWidget(lbl_formato);
    // The Tk-style margins (10 after the caption, 5 and 10 around the list) add up to more
    // than this fixed row holds with a wide platform font; 10 on each side keeps all legible.
    fila_plantillas->addSpacing(10);
    combo_plantilla = lista_de_registros(frame_plantillas, 20);
    // With a wide platform font the row cannot give the list 20 characters; it gives up
    // width down to what its longest label needs rather than clip the caption.
    combo_plantilla->setMinimumContentsLength(0);
    combo_plantilla->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    combo_plantilla->setMaximumWidth(combo_plantilla->fontMetrics().averageCharWidth() * 20 + 32);
    combo_plantilla->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    fila_plantillas->addWidget(combo_plantilla, 1);
    fila_plantillas->addSpacing(10);
    btn_exportar = new QPushButton("Descargar Excel", frame_plantillas);
    btn_exportar->setFont(QFont("Arial", 8, QFont::Bold));
    btn_exportar->setStyleSheet(
        "QPushButton { background-color: #f8f9fa; border: 1px solid #b8bcc0; border-radius: 2px;"
        " padding: 3px 6px; }"
        "QPushButton:pressed { background-color: #e2e6ea; }");
    fila_plantillas->addWidget(btn_exportar);
    fila_plantillas->addStretch(1);
    apilar_grupo(frame_plantillas);

    // 6-12. Taxpayer data
    frame_emisor = grupo(" Datos del Contribuyente ", QString(), 10, 10);
    auto* rejilla = new QGridLayout(frame_emisor);
    rejilla->setContentsMargins(0, 0, 0, 0);
    rejilla->setHorizontalSpacing(0);
    rejilla->setVerticalSpacing(0);
    auto* lbl_ruc = new QLabel("RUC:", frame_emisor);
    rejilla->addWidget(lbl_ruc, 0, 0, Qt::AlignLeft);
    entry_ruc = campo(frame_emisor, 15);
    rejilla->addLayout(con_margen(entry_ruc), 0, 1, Qt::AlignLeft);
    auto* lbl_periodo = new QLabel("PERIODO (AAAAMM):", frame_emisor);
    lbl_periodo->setContentsMargins(15, 0, 0, 0);
    rejilla->addWidget(lbl_periodo, 0, 2, Qt::AlignLeft);
    entry_periodo = campo(frame_emisor, 12);
    rejilla->addLayout(con_margen(entry_periodo), 0, 3, Qt::AlignHCenter);
    auto* lbl_razon = new QLabel("RAZÓN SOCIAL:", frame_emisor);
    rejilla->addWidget(lbl_razon, 1, 0, Qt::AlignLeft);
    entry_razon = campo(frame_emisor, 55);
    rejilla->addLayout(con_margen(entry_razon), 1, 1, 1, 3, Qt::AlignLeft);
    // The stretch goes to an empty column and row, so the fields keep their natural size
    // at the top left.
    rejilla->setColumnStretch(4, 1);
    rejilla->setRowStretch(2, 1);
    apilar_grupo(frame_emisor);

    // 13-18. Source workbook
    frame_archivo = grupo(" Archivo de Origen ", QString(), 10, 10);
    auto* pila_archivo = new QVBoxLayout(frame_archivo);
    pila_archivo->setContentsMargins(0, 0, 0, 0);
    pila_archivo->setSpacing(0);
    pila_archivo->addSpacing(5);
    combo = lista_de_registros(frame_archivo, 25);
    pila_archivo->addWidget(combo, 0, Qt::AlignLeft);
    pila_archivo->addSpacing(15);
    pila_archivo->addWidget(new QLabel("Ruta del Excel:", frame_archivo), 0, Qt::AlignLeft);
    frame_ruta = new QFrame(frame_archivo);
    frame_ruta->setFrameShape(QFrame::NoFrame);
    auto* fila_ruta = new QHBoxLayout(frame_ruta);
    fila_ruta->setContentsMargins(0, 0, 0, 0);
    fila_ruta->setSpacing(0);
    entry_archivo = new QLineEdit(frame_ruta);
    entry_archivo->setMaxLength(std::numeric_limits<int>::max());
    // 70 characters do not fit the fixed window: the field takes what the row leaves.
    entry_archivo->setMinimumWidth(entry_archivo->fontMetrics().averageCharWidth() * 20);
    entry_archivo->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    fila_ruta->addWidget(entry_archivo, 1);
    fila_ruta->addSpacing(5);
    btn_buscar = new QPushButton("Buscar...", frame_ruta);
    fila_ruta->addWidget(btn_buscar);
    pila_archivo->addWidget(frame_ruta);
    apilar_grupo(frame_archivo);

    // 19. Generate button
    btn_procesar = new QPushButton("🚀 GENERAR ARCHIVO TXT PARA SIRE", this);
    btn_procesar->setFont(QFont("Arial", 10, QFont::Bold));
    btn_procesar->setStyleSheet(
        "QPushButton { background-color: #0056b3; color: white; border: none;"
        " padding: 10px 20px; }"
        "QPushButton:pressed { background-color: #004494; }"
        "QPushButton:disabled { background-color: #7fa9d9; color: #eef3f9; }");
    capas->addSpacing(20);
    capas->addWidget(btn_procesar, 0, Qt::AlignHCenter);

    // The review before upload: the second action, as wide as the first.
    btn_revisar = new QPushButton("🔍 REVISAR ANTES DE SUBIR", this);
    btn_revisar->setFont(QFont("Arial", 10, QFont::Bold));
    btn_revisar->setStyleSheet(
        "QPushButton { background-color: white; color: #0056b3; border: 1px solid #0056b3;"
        " padding: 8px 20px; }"
        "QPushButton:pressed { background-color: #e6eef8; }"
        "QPushButton:disabled { color: #7fa9d9; border-color: #7fa9d9; }");
    // Reconciliation with SUNAT's proposal: the third action, drawn as the second.
    btn_conciliar = new QPushButton("⚖️ CONCILIAR CON PROPUESTA SUNAT", this);
    btn_conciliar->setFont(btn_revisar->font());
    btn_conciliar->setStyleSheet(btn_revisar->styleSheet());
    const int ancho_acciones =
        std::max({btn_revisar->sizeHint().width(), btn_conciliar->sizeHint().width(),
                  btn_procesar->sizeHint().width()});
    for (QPushButton* b : {btn_procesar, btn_revisar, btn_conciliar}) {
        b->setMinimumWidth(ancho_acciones);
    }
    // The gaps between and under the actions are what gives way when the window's fixed
    // height runs short (a taller platform font): set once the rest is measured, below.
    auto* hueco_revisar = new QSpacerItem(0, 10, QSizePolicy::Minimum, QSizePolicy::Fixed);
    auto* hueco_conciliar = new QSpacerItem(0, 10, QSizePolicy::Minimum, QSizePolicy::Fixed);
    auto* hueco_bajo = new QSpacerItem(0, 20, QSizePolicy::Minimum, QSizePolicy::Fixed);
    capas->addSpacerItem(hueco_revisar);
    capas->addWidget(btn_revisar, 0, Qt::AlignHCenter);
    capas->addSpacerItem(hueco_conciliar);
    capas->addWidget(btn_conciliar, 0, Qt::AlignHCenter);
    capas->addSpacerItem(hueco_bajo);
    capas->addStretch(1);

    // 20-22. Footer
    footer = new QFrame(this);
    footer->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    footer->setLineWidth(1);
    auto* fila_pie = new QHBoxLayout(footer);
    fila_pie->setContentsMargins(10, 2, 10, 2);
    lbl_soporte = new QLabel(kSoporte, footer);
    lbl_soporte->setFont(QFont("Arial", 8));
    lbl_soporte->setStyleSheet("color: #555555;");
    fila_pie->addWidget(lbl_soporte);
    fila_pie->addStretch(1);
    version_label = new QLabel("KESTRAVO v1.1.1", footer);
    QFont cursiva("Arial", 8);
    cursiva.setItalic(true);
    version_label->setFont(cursiva);
    version_label->setStyleSheet("color: #808080;");
    fila_pie->addWidget(version_label);
    capas->addWidget(footer);

    // The fields' widths in characters come from the system's font. A wide one (a larger
    // font, or a stand-in for a missing one) would push them out of the fixed window and cut
    // the labels beside them: the fields then give up width, never below what they show.
    capas->activate();
    const int disponible = frame_emisor->contentsRect().width();
    const int etiquetas = std::max(lbl_ruc->sizeHint().width(), lbl_razon->sizeHint().width());
    const auto minimo = [](const QLineEdit* e, int cifras) {
        return e->fontMetrics().horizontalAdvance(QString(cifras, QChar('0'))) + 8;
    };
    int falta = etiquetas + lbl_periodo->sizeHint().width() + entry_ruc->width() +
                entry_periodo->width() + 2 * 10 - disponible;
    for (auto [e, cifras] : {std::pair{entry_ruc, 11}, std::pair{entry_periodo, 6}}) {
        const int cede = std::clamp(falta, 0, std::max(0, e->width() - minimo(e, cifras)));
        e->setFixedWidth(e->width() - cede);
        falta -= cede;
    }
    entry_razon->setFixedWidth(std::min(entry_razon->width(), disponible - etiquetas - 10));

    // What the column needs beyond the window's height comes out of the gap under the
    // actions first, then evenly out of the two between them, which keep 4 px each.
    int sobra = capas->sizeHint().height() - height();
    const int bajo = std::clamp(sobra, 0, 20);
    sobra -= bajo;
    const int entre = std::clamp((sobra + 1) / 2, 0, 10 - 4);
    hueco_bajo->changeSize(0, 20 - bajo, QSizePolicy::Minimum, QSizePolicy::Fixed);
    for (QSpacerItem* hueco : {hueco_revisar, hueco_conciliar}) {
        hueco->changeSize(0, 10 - entre, QSizePolicy::Minimum, QSizePolicy::Fixed);
    }
    capas->invalidate();

    connect(btn_exportar, &QPushButton::clicked, this, &VentanaPrincipal::exportar_plantilla_excel);
    connect(btn_buscar, &QPushButton::clicked, this, &VentanaPrincipal::cargar_excel);
    connect(btn_procesar, &QPushButton::clicked, this, &VentanaPrincipal::ventana_procesando);
    connect(btn_revisar, &QPushButton::clicked, this, &VentanaPrincipal::revisar_antes_de_subir);
    connect(btn_conciliar, &QPushButton::clicked, this, &VentanaPrincipal::conciliar_con_propuesta);
    auto* ayuda = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(ayuda, &QShortcut::activated, this, &VentanaPrincipal::abrir_guia);
}

void VentanaPrincipal::cargar_excel() {
    const QString ruta = dialogos_->abrir_libro(this);
    if (ruta.isEmpty()) return;
    entry_archivo->setText(ruta);
}

void VentanaPrincipal::exportar_plantilla_excel() {
    const QString opcion = combo_plantilla->currentText();
    QString nombre = opcion;
    nombre.replace(' ', '_');
    const QString ruta = dialogos_->guardar_plantilla(this, "Plantilla_" + nombre + ".xlsx");
    if (ruta.isEmpty()) return;
    try {
        escribir_plantilla(opcion.toStdString(), ruta.toStdString());
    } catch (const std::exception& e) {
        mostrar_caja(this, QMessageBox::Critical, TituloDeCaja::error,
                     "No se pudo generar la plantilla: " + QString::fromUtf8(e.what()));
        return;
    }
    mostrar_caja(this, QMessageBox::Information, TituloDeCaja::exito,
                 "Plantilla de " + opcion + " generada correctamente.");
}

bool VentanaPrincipal::libro_elegido() {
    const QString ruta_excel = entry_archivo->text();
    if (ruta_excel.isEmpty() || !QFileInfo::exists(ruta_excel)) {
        mostrar_caja(this, QMessageBox::Warning, TituloDeCaja::atencion, "Seleccione un archivo Excel válido.");
        return false;
    }
    return true;
}

std::optional<std::size_t> VentanaPrincipal::filas_del_libro_elegido() {
    if (!libro_elegido()) return std::nullopt;
    QString fallo;
    {
        // Counting goes through the whole worksheet: a second or two for a large one.
        const PunteroOcupado ocupado;
        try {
            return contar_filas(entry_archivo->text().toStdString());
        } catch (const std::exception& e) {
            fallo = QString::fromUtf8(e.what());
        }
    }
    mostrar_caja(this, QMessageBox::Critical, TituloDeCaja::error, "No se pudo leer el Excel: " + fallo);
    return std::nullopt;
}

DatosProceso VentanaPrincipal::datos_del_formulario() const {
    return {texto(entry_archivo), combo->currentText().toStdString(), texto(entry_ruc),
            texto(entry_periodo), texto(entry_razon)};
}

void VentanaPrincipal::ventana_procesando() {
    const std::optional<std::size_t> total_filas = filas_del_libro_elegido();
    if (!total_filas) return;
    auto* top = new VentanaProceso(this, static_cast<int>(*total_filas), entry_archivo->text(),
                                   *dialogos_);
    top->show();
    iniciar_corrida(QPointer<QWidget>(this), QPointer<VentanaProceso>(top),
                    datos_del_formulario(), espera_, arrancar_);
}

void VentanaPrincipal::revisar_antes_de_subir() {
    // No row count here: the review reads the workbook on its worker, and says so itself
    // when it cannot.
    if (!libro_elegido()) return;
    // No second job while this one works; the window goes on drawing and can be moved.
    acciones_activas(false);
    iniciar_revision(QPointer<QWidget>(this), datos_del_formulario(),
                     [ventana = QPointer<VentanaPrincipal>(this),
                      ruta_excel = entry_archivo->text()](std::optional<Revision> revision) {
                         if (ventana) ventana->fin_de_revision(std::move(revision), ruta_excel);
                     },
                     arrancar_);
}

void VentanaPrincipal::fin_de_revision(std::optional<Revision> revision,
                                       const QString& ruta_excel) {
    acciones_activas(true);
    if (!revision) return;  // why was shown already
    auto* informe = new VentanaRevision(this, std::move(*revision), ruta_excel, *dialogos_);
    informe->show();
    informe->raise();
    informe->activateWindow();
}

void VentanaPrincipal::abrir_guia() {
    const QString ruta = ruta_guia();
    if (!dialogos_->abrir_documento(ruta)) {
        mostrar_caja(this, QMessageBox::Warning, TituloDeCaja::atencion,
                     "No se encontró la guía:\n" + QDir::toNativeSeparators(ruta));
    }
}

void VentanaPrincipal::acciones_activas(bool activas) {
    for (QPushButton* b : {btn_procesar, btn_revisar, btn_conciliar}) b->setEnabled(activas);
}

void VentanaPrincipal::conciliar_con_propuesta() {
    if (!libro_elegido()) return;
    // Said before the user looks for a proposal that cannot exist.
    try {
        tipo_con_propuesta(combo->currentText().toStdString());
    } catch (const Fallo& f) {
        mostrar_caja(this, QMessageBox::Warning, TituloDeCaja::atencion, QString::fromStdString(f.descripcion()));
        return;
    }
    // Where the accountant keeps the month's workbook is where the proposal is likely saved.
    const QStringList propuesta =
        dialogos_->abrir_propuesta(this, QFileInfo(entry_archivo->text()).absolutePath());
    if (propuesta.isEmpty()) return;
    std::vector<std::string> partes;
    partes.reserve(static_cast<std::size_t>(propuesta.size()));
    for (const QString& p : propuesta) partes.push_back(p.toStdString());
    acciones_activas(false);
    iniciar_conciliacion(
        QPointer<QWidget>(this), datos_del_formulario(), std::move(partes),
        [ventana = QPointer<VentanaPrincipal>(this), ruta_excel = entry_archivo->text(),
         propuesta](std::shared_ptr<const ConciliacionDelLibro> conciliacion) {
            if (ventana) ventana->fin_de_conciliacion(std::move(conciliacion), ruta_excel, propuesta);
        },
        arrancar_);
}

void VentanaPrincipal::fin_de_conciliacion(std::shared_ptr<const ConciliacionDelLibro> conciliacion,
                                           const QString& ruta_excel,
                                           const QStringList& propuesta) {
    acciones_activas(true);
    if (!conciliacion) return;  // why was shown already
    auto* informe =
        new VentanaConciliacion(this, std::move(conciliacion), ruta_excel, propuesta, *dialogos_);
    informe->show();
    informe->raise();
    informe->activateWindow();
}

}  // namespace kestravo::app
