#include "app/dialogos.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

namespace kestravo::app {

QString Dialogos::abrir_libro(QWidget* padre) {
    return QFileDialog::getOpenFileName(padre, QString(), QString(),
                                        "Archivos Excel (*.xlsx *.xls)");
}

QString Dialogos::guardar_plantilla(QWidget* padre, const QString& nombre_inicial) {
    QFileDialog dialogo(padre);
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    dialogo.setNameFilter("Excel files (*.xlsx)");
    dialogo.setDefaultSuffix("xlsx");
    dialogo.selectFile(nombre_inicial);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty()) return {};
    return dialogo.selectedFiles().constFirst();
}

bool Dialogos::abrir_carpeta(const QString& carpeta) {
    // A local-file URL: the path is never part of a command line.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(carpeta));
}

}  // namespace kestravo::app
