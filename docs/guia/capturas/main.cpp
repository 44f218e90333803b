// The guide's pictures of the program, taken from its real windows and boxes with the
// guide's example data: one PNG per line of capturas.txt, written into IMG.
//
//   kestravo_capturas CAPTURAS.TXT EJEMPLOS IMG
//
// It needs no display: it runs on Qt's offscreen platform, on a screen described as the one
// of an accountant's laptop, whose widgets draw as on a real one.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontInfo>
#include <QStringList>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <cstdio>
#include <set>
#include <string>

#include "app/texto_qt.h"
#include "estudio.h"
#include "tomas.h"

namespace {

// The names capturas.txt lists, in its order: the first field of every line that is not a
// comment.
QStringList nombres_listados(const QString& ruta) {
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly | QIODevice::Text)) {
        throw kestravo::guia::FalloDeCaptura("no se pudo leer " + ruta.toStdString());
    }
    QStringList nombres;
    for (const QString& linea : QString::fromUtf8(archivo.readAll()).split('\n')) {
        if (linea.isEmpty() || linea.startsWith('#')) continue;
        nombres << linea.section('\t', 0, 0);
    }
    return nombres;
}

// A screen of 1920 × 1080 pixels at 100 % (96 dpi), the most common among the program's
// users: a message box's width and where it wraps its text depend on the screen's width.
constexpr const char* kPantalla =
    R"({"screens": [{"name": "pantalla", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
    R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";

const kestravo::guia::Toma* toma_de(const QString& nombre) {
    for (const kestravo::guia::Toma& t : kestravo::guia::tomas()) {
        if (nombre == kestravo::app::qs(t.nombre)) return &t;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "Uso: kestravo_capturas CAPTURAS.TXT EJEMPLOS IMG\n");
        return 2;
    }
    const QTemporaryDir carpeta;
    QFile pantalla(carpeta.filePath("pantalla.json"));
    if (!carpeta.isValid() || !pantalla.open(QIODevice::WriteOnly) ||
        pantalla.write(kPantalla) < 0) {
        std::fprintf(stderr, "kestravo_capturas: no se pudo describir la pantalla\n");
        return 1;
    }
    pantalla.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(pantalla.fileName()));
    QApplication app(argc, argv);
    // The program on Windows: the Fusion style is the nearest Qt has here, and the system's
    // font there (Segoe UI 9 pt) is stood in for by Arial's metrics, which fontconfig gives
    // to a font made to match them. The windows' own fonts are asked for by name, as always.
    QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setFont(QFont("Arial", 9));
    std::printf("Capturas con %s por la fuente de Windows y %s por Arial\n",
                qPrintable(QFontInfo(QApplication::font()).family()),
                qPrintable(QFontInfo(QFont("Arial", 10, QFont::Bold)).family()));
    std::fflush(stdout);

    const QString capturas = QString::fromLocal8Bit(argv[1]);
    const QDir ejemplos(QString::fromLocal8Bit(argv[2]));
    const QDir img(QString::fromLocal8Bit(argv[3]));
    int fallidas = 0;
    try {
        const QStringList nombres = nombres_listados(capturas);
        for (const kestravo::guia::Toma& t : kestravo::guia::tomas()) {
            if (!nombres.contains(kestravo::app::qs(t.nombre))) {
                std::fprintf(stderr, "kestravo_capturas: %s no está en %s\n",
                             qPrintable(kestravo::app::qs(t.nombre)), qPrintable(capturas));
                ++fallidas;
            }
        }
        kestravo::guia::Estudio estudio(ejemplos, img);
        for (const QString& nombre : nombres) {
            const kestravo::guia::Toma* t = toma_de(nombre);
            if (t == nullptr) {
                std::fprintf(stderr, "kestravo_capturas: no sé tomar %s\n", qPrintable(nombre));
                ++fallidas;
                continue;
            }
            try {
                t->tomar(estudio, nombre);
                if (!QFileInfo::exists(img.absoluteFilePath(nombre))) {
                    throw kestravo::guia::FalloDeCaptura("no se escribió");
                }
            } catch (const kestravo::guia::FalloDeCaptura& f) {
                std::fprintf(stderr, "kestravo_capturas: %s: %s\n", qPrintable(nombre), f.what());
                ++fallidas;
            }
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kestravo_capturas: %s\n", e.what());
        return 1;
    }
    return fallidas == 0 ? 0 : 1;
}
