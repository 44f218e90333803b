/*
 * Puts the system's open and save dialogs, its file manager and its document opener behind calls
 * that a derived class can replace. The two save calls go through one helper and differ only in
 * their filter text. Cancelling gives an empty result, which the caller must test before using it
 * as a path; choosing a file here neither reads nor writes it.
 */
#include "app/dialogos.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

namespace kestravo::app {

QString Dialogos::abrir_libro(QWidget* padre) {
    return QFileDialog::getOpenFileName(padre, QString(), QString(),
                                        "Archivos Excel (*.xlsx *.xls)");
}

QStringList Dialogos::abrir_propuesta(QWidget* padre, const QString& carpeta) {
    return QFileDialog::getOpenFileNames(padre, "Propuesta de SUNAT", carpeta,
                                         "Propuesta SUNAT (*.zip *.txt *.csv)");
}

namespace {

// The dialog is an object because the static getSaveFileName has no way to set a default suffix:
// with it, a name typed as "informe" comes back as "informe.xlsx".
QString guardar_xlsx(QWidget* padre, const QString& propuesta, const QString& filtro) {
    QFileDialog dialogo(padre);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setNameFilter(filtro);
    dialogo.setDefaultSuffix("xlsx");
    dialogo.selectFile(propuesta);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
    return dialogo.selectedFiles().constFirst();
}

}  // namespace

QString Dialogos::guardar_plantilla(QWidget* padre, const QString& nombre_inicial) {
    return guardar_xlsx(padre, nombre_inicial, "Excel files (*.xlsx)");
}

QString Dialogos::guardar_informe(QWidget* padre, const QString& ruta_inicial) {
    return guardar_xlsx(padre, ruta_inicial, "Excel (*.xlsx)");
}

bool Dialogos::abrir_carpeta(const QString& carpeta) {
    // A local-file URL: the path is never part of a command line.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(carpeta));
}

bool Dialogos::abrir_documento(const QString& ruta) {
    // A missing file would open the browser on an error page, or nothing at all.
    return QFileInfo::exists(ruta) && QDesktopServices::openUrl(QUrl::fromLocalFile(ruta));
}

}  // namespace kestravo::app
