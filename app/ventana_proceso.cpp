#include "app/ventana_proceso.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QVBoxLayout>

#include "app/cajas.h"
#include "app/dialogos.h"
#include "app/recursos.h"

namespace kestravo::app {

namespace {

constexpr int kAnchoRuta = 330;
// Lines of path the panel has room for inside its fixed 200 px.
constexpr int kLineasDeRuta = 3;

constexpr QChar kCorte(0x200B);  // a zero-width space: a place the label may break a line

}  // namespace

QString VentanaProceso::ruta_partible(const QString& ruta, const QFont& fuente, int ancho) {
    // Measured as the label lays text out: combining marks and fallback fonts included.
    const auto ancho_natural = [&](const QString& texto) {
        QTextLayout trazado(texto, fuente);
        trazado.beginLayout();
        QTextLine linea = trazado.createLine();
        linea.setNumColumns(static_cast<int>(texto.size()));
        const qreal natural = linea.naturalTextWidth();
        trazado.endLayout();
        return natural;
    };
    QStringList partes = ruta.split(QDir::separator());
    for (qsizetype i = 0; i < partes.size(); ++i) {
        QString& parte = partes[i];
        // A folder's line ends with the separator after it: a name that fits only without
        // it would push the separator out of the panel.
        const bool ultima = i + 1 == partes.size();
        if (ancho_natural(ultima ? parte : parte + QDir::separator()) <= ancho) continue;
        QString troceada;
        QTextBoundaryFinder letras(QTextBoundaryFinder::Grapheme, parte);
        for (qsizetype desde = 0, hasta = letras.toNextBoundary(); hasta != -1;
             desde = hasta, hasta = letras.toNextBoundary()) {
            troceada += parte.mid(desde, hasta - desde) + kCorte;
        }
        parte = troceada;
    }
    return partes.join(QString(QDir::separator()) + kCorte);
}

namespace {

// The path as it fits in `lineas` lines of `ancho` pixels: whole when it fits, otherwise
// with its middle elided, so the start of the folder and the file name stay readable.
QString ruta_que_cabe(const QString& ruta, const QFont& fuente, int ancho, int lineas) {
    const QFontMetrics fm(fuente);
    const auto partible = [&](const QString& r) {
        return VentanaProceso::ruta_partible(r, fuente, ancho);
    };
    const auto alto = [&](const QString& t) {
        return fm.boundingRect(QRect(0, 0, ancho, 100000), Qt::TextWordWrap | Qt::AlignCenter, t)
            .height();
    };
    const int maximo = fm.lineSpacing() * lineas;
    if (alto(partible(ruta)) <= maximo) return partible(ruta);
    for (int total = ancho * lineas; total > ancho / 2; total -= fm.averageCharWidth() * 2) {
        const QString corta = partible(fm.elidedText(ruta, Qt::ElideMiddle, total));
        if (alto(corta) <= maximo) return corta;
    }
    return fm.elidedText(ruta, Qt::ElideMiddle, ancho);
}

}  // namespace

VentanaProceso::VentanaProceso(QWidget* ventana, int total_filas, QString ruta_excel,
                               Dialogos& dialogos)
    : QDialog(ventana), ruta_excel_(std::move(ruta_excel)), dialogos_(dialogos) {
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle("KESTRAVO - Procesador SIRE");
    setFixedSize(400, 200);
    setWindowModality(Qt::ApplicationModal);
    setWindowIcon(QIcon(ruta_recursos("logo.ico")));

    capas_ = new QVBoxLayout(this);
    capas_->setContentsMargins(0, 0, 0, 0);
    capas_->setSpacing(0);
    capas_->addSpacing(15);
    lbl_msg = new QLabel(QString("Procesando %1 filas...").arg(total_filas), this);
    lbl_msg->setFont(QFont("Arial", 10, QFont::Bold));
    capas_->addWidget(lbl_msg, 0, Qt::AlignHCenter);
    capas_->addSpacing(15 + 10);
    progreso = new QProgressBar(this);
    progreso->setRange(0, 0);  // indeterminate: it moves while the job works
    progreso->setTextVisible(false);
    progreso->setFixedWidth(280);
    capas_->addWidget(progreso, 0, Qt::AlignHCenter);
    capas_->addSpacing(10);
    capas_->addStretch(1);
}

QString VentanaProceso::ruta_limpia(const QString& ruta_completa) {
    return QDir::toNativeSeparators(QDir::cleanPath(ruta_completa));
}

void VentanaProceso::mostrar_panel(const QString& ruta_completa) {
    capas_->removeWidget(progreso);
    delete progreso;
    progreso = nullptr;
    while (capas_->count() > 2) delete capas_->takeAt(2);  // what stood below the bar

    lbl_msg->setText("✅ ¡Proceso Completado!");
    lbl_msg->setStyleSheet("color: #008000;");

    const QString ruta = ruta_limpia(ruta_completa);
    lbl_ruta = new QLabel(this);
    QFont consolas("Consolas", 8);
    consolas.setStyleHint(QFont::Monospace);
    lbl_ruta->setFont(consolas);
    lbl_ruta->setStyleSheet("color: #555555;");
    lbl_ruta->setAlignment(Qt::AlignCenter);
    lbl_ruta->setWordWrap(true);
    lbl_ruta->setFixedWidth(kAnchoRuta);
    lbl_ruta->setTextFormat(Qt::PlainText);
    lbl_ruta->setText("TXT y ZIP generado en:\n" +
                      ruta_que_cabe(ruta, consolas, kAnchoRuta, kLineasDeRuta));
    lbl_ruta->setToolTip(ruta);  // the whole path, also when the panel shows it elided
    chk = new QCheckBox("Abrir carpeta al finalizar", this);
    chk->setChecked(true);  // var_abrir starts true
    btn_fin = new QPushButton("Aceptar", this);
    btn_fin->setFixedWidth(btn_fin->fontMetrics().averageCharWidth() * 15 + 16);
    btn_fin->setStyleSheet(
        "QPushButton { background-color: #28a745; color: white; border: none; padding: 4px; }"
        "QPushButton:pressed { background-color: #1e7e34; }");
    btn_fin->setDefault(true);
    connect(btn_fin, &QPushButton::clicked, this, &VentanaProceso::finalizar);

    capas_->addSpacing(15 + 5);
    capas_->addWidget(lbl_ruta, 0, Qt::AlignHCenter);
    capas_->addSpacing(5 + 5);
    capas_->addWidget(chk, 0, Qt::AlignHCenter);
    capas_->addSpacing(5 + 10);
    capas_->addWidget(btn_fin, 0, Qt::AlignHCenter);
    capas_->addSpacing(10);
    capas_->addStretch(1);
}

// Esc would close the window while the job runs, and a run that then succeeds would end
// without a word: while the bar moves, Esc does nothing.
void VentanaProceso::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape && progreso != nullptr) {
        evento->accept();
        return;
    }
    QDialog::keyPressEvent(evento);
}

void VentanaProceso::finalizar() {
    if (chk != nullptr && chk->isChecked()) {
        const QString libro = QDir::cleanPath(QDir::current().absoluteFilePath(ruta_excel_));
        const QString carpeta = QFileInfo(libro).path();
        if (!dialogos_.abrir_carpeta(carpeta)) {
            mostrar_caja(parentWidget(), QMessageBox::Warning, TituloDeCaja::atencion,
                         "No se pudo abrir la carpeta:\n" + QDir::toNativeSeparators(carpeta));
        }
    }
    close();
}

}  // namespace kestravo::app
