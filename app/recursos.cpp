#include "app/recursos.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kestravo::app {

QString ruta_recursos(const QString& relative_path) {
    // The build and the installed program both keep their data in "resources" beside
    // the executable.
    QString base_path;
    if (QCoreApplication::instance() != nullptr) {
        const QString carpeta = QCoreApplication::applicationDirPath() + "/resources";
        if (QFileInfo(carpeta).isDir()) base_path = carpeta;
    }
    if (base_path.isEmpty()) base_path = QDir::currentPath();
    return base_path + QDir::separator() + relative_path;
}

QString ruta_guia() {
    const QString carpeta = QCoreApplication::instance() != nullptr
                                ? QCoreApplication::applicationDirPath()
                                : QDir::currentPath();
    return QDir(carpeta).filePath("guia.html");
}

}  // namespace kestravo::app
