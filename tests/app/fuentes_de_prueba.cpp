#include "app/fuentes_de_prueba.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>
#include <QtGlobal>

namespace kestravo::test {

namespace {

struct ArchivoDeFuente {
    const char* paquete;  // the Debian package that installs it, named in scripts/setup.sh
    const char* ruta;
};

constexpr ArchivoDeFuente kArchivos[] = {
    {"fonts-dejavu-core", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"},
    {"fonts-dejavu-core", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"},
    {"fonts-dejavu-core", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"},
    {"fonts-dejavu-core", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf"},
    {"fonts-dejavu-core", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"},
    {"fonts-dejavu-core", "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"},
    {"fonts-noto-color-emoji", "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf"},
};

struct FamiliaFijada {
    const char* pedida;  // as the windows (or the platform's default font) ask for it
    const char* cargada;  // the family of one of the files above
};

constexpr FamiliaFijada kFamilias[] = {
    {"Consolas", "DejaVu Sans Mono"},    {"Arial", "DejaVu Sans"},
    {"sans-serif", "DejaVu Sans"},       {"serif", "DejaVu Serif"},
    {"monospace", "DejaVu Sans Mono"},
};

// A fontconfig configuration with no font folder, so that only the files loaded by the
// tests exist, and one strong alias per mapped family: a family the process lacks is
// otherwise resolved by fontconfig to whatever the machine's own configuration prefers.
QByteArray configuracion(const QString& cache) {
    QByteArray texto =
        "<?xml version=\"1.0\"?>\n"
        "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
        "<fontconfig>\n"
        "  <cachedir>" + cache.toUtf8() + "</cachedir>\n";
    for (const FamiliaFijada& f : kFamilias) {
        texto += QByteArray("  <alias binding=\"same\"><family>") + f.pedida +
                 "</family><prefer><family>" + f.cargada + "</family></prefer></alias>\n";
    }
    return texto + "</fontconfig>\n";
}

}  // namespace

FuentesDePrueba::FuentesDePrueba() {
    if (!carpeta_.isValid()) qFatal("No temporary folder for the tests' font configuration");
    QFile archivo(carpeta_.filePath("fonts.conf"));
    if (!archivo.open(QIODevice::WriteOnly) ||
        archivo.write(configuracion(carpeta_.filePath("cache"))) < 0) {
        qFatal("Cannot write %s", qPrintable(archivo.fileName()));
    }
    archivo.close();
    qputenv("FONTCONFIG_FILE", QFile::encodeName(archivo.fileName()));
}

QString FuentesDePrueba::cargar() const {
    QStringList faltan;
    for (const ArchivoDeFuente& a : kArchivos) {
        if (QFontDatabase::addApplicationFont(a.ruta) < 0) {
            faltan << QString("%1 (package %2)").arg(a.ruta, a.paquete);
        }
    }
    if (faltan.isEmpty()) return {};
    return "The desktop tests' fonts cannot be loaded: " + faltan.join(", ") +
           ". scripts/setup.sh installs them.";
}

}  // namespace kestravo::test
