// A run from the generate button: the checks before it, the run window, the worker's
// outcomes and the completion panel.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTextLayout>
#include <optional>
#include <system_error>

#include "app/corrida.h"
#include "app/gui_de_prueba.h"
#include "app/libros_de_prueba.h"
#include "sheet/base/fallo.h"
#include "sheet/leer_hoja.h"

namespace kestravo::test {
namespace {

using app::VentanaProceso;

const QString kRuc = "20123456789";
const QString kPeriodo = "202603";
const QString kRazon = "MI EMPRESA S.A.C.";
const QString kTxt = "LE2012345678920260300080400021112.TXT";
const QString kZip = "LE2012345678920260300080400021112.zip";
// The review's report, written beside every conversion.
const QString kInforme = "LE2012345678920260300080400021112_revision.xlsx";
const QString kAtencion = "Seleccione un archivo Excel válido.";

QStringList ordenados(QStringList l) {
    l.sort();
    return l;
}

// The path part of lbl_ruta's text as a user reads it: the zero-width break points that let
// a long path wrap are invisible.
QString texto_visible(const QLabel* l) { return l->text().remove(QChar(0x200B)); }

// `patron` with every %1 replaced by `dir`.
QString en(const QString& patron, const QString& dir) { return QString(patron).replace("%1", dir); }

// Sets the current directory for a scope.
class DirectorioActual {
public:
    explicit DirectorioActual(const QString& dir) : antes_(QDir::currentPath()) {
        EXPECT_TRUE(QDir::setCurrent(dir));
    }
    ~DirectorioActual() { QDir::setCurrent(antes_); }

private:
    QString antes_;
};

class CorridaTest : public Escritorio {
protected:
    // Presses the generate button and returns the run window it opened, if any.
    QPointer<VentanaProceso> generar() {
        ventana->btn_procesar->click();
        return ventana_de_proceso(*ventana);
    }

    static bool esperar_panel(const QPointer<VentanaProceso>& top) {
        return esperar_hasta([&] { return top.isNull() || top->lbl_ruta != nullptr; }) &&
               !top.isNull();
    }

    bool esperar_cierre(const QPointer<VentanaProceso>& top) {
        return esperar_hasta([&] {
            return top.isNull() && ventana->findChildren<VentanaProceso*>().isEmpty();
        });
    }

    // Runs a header-only purchases workbook to its completion panel.
    QPointer<VentanaProceso> hasta_el_panel() {
        libro_solo_encabezados(en_carpeta("compras.xlsx"));
        llenar(kRuc, kPeriodo, kRazon, en_carpeta("compras.xlsx"));
        QPointer<VentanaProceso> top = generar();
        EXPECT_TRUE(top) << "no run window";
        EXPECT_TRUE(esperar_panel(top)) << "no completion panel";
        return top;
    }
};

// ---------------------------------------------------------------------------------------
// Paths refused before any window opens.

enum class Entrada { vacia, inexistente, carpeta, xls };

struct CasoRechazo {
    const char* nombre;
    Entrada entrada;
};

void PrintTo(const CasoRechazo& c, std::ostream* os) { *os << c.nombre; }

class RechazoTest : public CorridaTest, public ::testing::WithParamInterface<CasoRechazo> {};

TEST_P(RechazoTest, CajaSinVentanaNiCorrida) {
    QString ruta;
    switch (GetParam().entrada) {
        case Entrada::vacia: break;
        case Entrada::inexistente: ruta = en_carpeta("no_existe.xlsx"); break;
        case Entrada::carpeta: ruta = carpeta.path(); break;
        case Entrada::xls:
            ruta = en_carpeta("antiguo.xls");
            libro_xls(ruta);
            break;
    }
    const QStringList antes = archivos();
    llenar(kRuc, kPeriodo, kRazon, ruta);

    Caja esperada = advertencia("Atención", kAtencion);
    if (GetParam().entrada == Entrada::carpeta || GetParam().entrada == Entrada::xls) {
        QString e;
        try {
            contar_filas(ruta.toStdString());
        } catch (const Fallo& f) {
            e = QString::fromStdString(f.descripcion());
        }
        ASSERT_FALSE(e.isEmpty()) << "the workbook was expected to be unreadable";
        esperada = error("Error", "No se pudo leer el Excel: " + e);
    }

    EXPECT_EQ(generar(), nullptr);
    EXPECT_EQ(cajas->vistas(), std::vector<Caja>{esperada});
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the count's busy pointer is gone
    EXPECT_TRUE(ventana->findChildren<VentanaProceso*>().isEmpty());
    dejar_correr(std::chrono::milliseconds(200));  // a stray worker would show up here
    EXPECT_EQ(cajas->vistas().size(), 1u);
    EXPECT_EQ(archivos(), antes);
    EXPECT_EQ(ventana->entry_archivo->text(), ruta);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Rechazos, RechazoTest,
    ::testing::Values(CasoRechazo{"RutaVacia", Entrada::vacia},
                      CasoRechazo{"ArchivoInexistente", Entrada::inexistente},
                      CasoRechazo{"RutaDeCarpeta", Entrada::carpeta},
                      CasoRechazo{"LibroXlsAntiguo", Entrada::xls}),
    [](const ::testing::TestParamInfo<CasoRechazo>& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------------------
// Successful runs, by how the workbook path was typed.

struct CasoExito {
    const char* nombre;
    QString libro;      // where the workbook is, in the test's folder
    QString escrito;    // entry_archivo; %1 is the test's folder
    bool desde_carpeta; // the current directory is the test's folder
    QString mostrado;   // the path in the panel; %1 as above
    QString abierta;    // the folder "Aceptar" opens; %1 as above
};

void PrintTo(const CasoExito& c, std::ostream* os) { *os << c.nombre; }

class ExitoTest : public CorridaTest, public ::testing::WithParamInterface<CasoExito> {};

TEST_P(ExitoTest, ProgresoPanelYCarpeta) {
    const CasoExito& c = GetParam();
    const QString dir = carpeta.path();
    ASSERT_TRUE(QDir(dir).mkdir("sub"));
    libro_solo_encabezados(en_carpeta(c.libro));
    std::optional<DirectorioActual> actual;
    if (c.desde_carpeta) actual.emplace(dir);
    llenar(" " + kRuc + " ", kPeriodo, kRazon, en(c.escrito, dir));

    const QPointer<VentanaProceso> top = generar();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->parentWidget(), ventana.get());
    EXPECT_EQ(top->windowTitle(), "KESTRAVO - Procesador SIRE");
    EXPECT_EQ(top->size(), QSize(400, 200));
    EXPECT_EQ(top->minimumSize(), top->maximumSize());
    EXPECT_EQ(QApplication::activeModalWidget(), top.data());
    EXPECT_EQ(top->lbl_msg->text(), "Procesando 0 filas...");
    ASSERT_NE(top->progreso, nullptr);
    EXPECT_TRUE(top->progreso->isVisible());
    EXPECT_EQ(top->progreso->minimum(), 0);
    EXPECT_EQ(top->progreso->maximum(), 0) << "indeterminate";
    EXPECT_EQ(top->progreso->width(), 280);

    ASSERT_TRUE(esperar_panel(top));
    EXPECT_EQ(top->lbl_msg->text(), "✅ ¡Proceso Completado!");
    EXPECT_EQ(top->progreso, nullptr);
    EXPECT_TRUE(top->findChildren<QProgressBar*>().isEmpty());
    EXPECT_EQ(texto_visible(top->lbl_ruta), "TXT y ZIP generado en:\n" + en(c.mostrado, dir));
    EXPECT_EQ(top->chk->text(), "Abrir carpeta al finalizar");
    EXPECT_TRUE(top->chk->isChecked());
    EXPECT_EQ(top->btn_fin->text(), "Aceptar");
    EXPECT_EQ(top->size(), QSize(400, 200));
    EXPECT_EQ(QApplication::activeModalWidget(), top.data());
    EXPECT_TRUE(cajas->vistas().empty());

    const QString salida = QFileInfo(en_carpeta(c.libro)).path();
    EXPECT_EQ(QFileInfo(QDir(salida).filePath(kTxt)).size(), 0);
    EXPECT_TRUE(QFileInfo::exists(QDir(salida).filePath(kZip)));
    // A run leaves the fields as they were.
    EXPECT_EQ(ventana->entry_ruc->text(), " " + kRuc + " ");
    EXPECT_EQ(ventana->entry_archivo->text(), en(c.escrito, dir));

    top->btn_fin->click();
    ASSERT_TRUE(esperar_cierre(top));
    EXPECT_EQ(dialogos->carpetas_abiertas, QStringList{en(c.abierta, dir)});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(cajas->vistas().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Exitos, ExitoTest,
    ::testing::Values(
        CasoExito{"RutaAbsoluta", "compras.xlsx", "%1/compras.xlsx", false, "%1/" + kTxt, "%1"},
        CasoExito{"NombreSolo", "compras.xlsx", "compras.xlsx", true, kTxt, "%1"},
        CasoExito{"RelativaConSubcarpeta", "sub/compras.xlsx", "sub/compras.xlsx", true,
                  "sub/" + kTxt, "%1/sub"},
        CasoExito{"ConPuntosYSeparadoresDobles", "compras.xlsx", "%1/sub/.//../compras.xlsx",
                  false, "%1/" + kTxt, "%1"}),
    [](const ::testing::TestParamInfo<CasoExito>& caso) { return std::string(caso.param.nombre); });

TEST_F(CorridaTest, UnaFilaDeDatos) {
    escribir_libro(en_carpeta("compras.xlsx"), filas_del_libro({fila_tipica_libro()}));
    llenar(kRuc, kPeriodo, kRazon, en_carpeta("compras.xlsx"));
    const QPointer<VentanaProceso> top = generar();
    ASSERT_TRUE(top);
    EXPECT_EQ(top->lbl_msg->text(), "Procesando 1 filas...");
    ASSERT_TRUE(esperar_panel(top));
    EXPECT_EQ(leer_archivo(en_carpeta(kTxt).toStdString()), std::string(kLineaTipica) + "\r\n");
    top->close();
    ASSERT_TRUE(esperar_cierre(top));
}

// The worker works on what the fields held at the click, whatever happens to them later.
TEST_F(CorridaTest, DatosTomadosAlPulsar) {
    libro_solo_encabezados(en_carpeta("compras.xlsx"));
    llenar(kRuc, kPeriodo, kRazon, en_carpeta("compras.xlsx"));
    const QPointer<VentanaProceso> top = generar();
    ASSERT_TRUE(top);
    llenar("123", "x", "", "");
    ventana->combo->setCurrentText("Ventas RVIE");

    ASSERT_TRUE(esperar_panel(top));
    EXPECT_TRUE(cajas->vistas().empty());
    EXPECT_EQ(archivos(), ordenados({"compras.xlsx", kTxt, kZip, kInforme}));
    top->close();
    ASSERT_TRUE(esperar_cierre(top));
}

// ---------------------------------------------------------------------------------------
// "Aceptar" and the title bar's close button.

enum class Cierre { aceptar, cruz };

struct CasoFinal {
    const char* nombre;
    Cierre cierre;
    bool marcado;
    bool carpeta_se_abre;
    bool abre;        // abrir_carpeta is called
    bool aviso;       // the folder could not be opened: a warning box
};

void PrintTo(const CasoFinal& c, std::ostream* os) { *os << c.nombre; }

class FinalizarTest : public CorridaTest, public ::testing::WithParamInterface<CasoFinal> {};

TEST_P(FinalizarTest, AbreLaCarpetaSoloSiSePide) {
    const CasoFinal& c = GetParam();
    dialogos->carpeta_se_abre = c.carpeta_se_abre;
    const QPointer<VentanaProceso> top = hasta_el_panel();
    ASSERT_TRUE(top);
    ASSERT_NE(top->chk, nullptr);
    top->chk->setChecked(c.marcado);
    if (c.cierre == Cierre::aceptar) {
        top->btn_fin->click();
    } else {
        top->close();
    }
    ASSERT_TRUE(esperar_cierre(top));

    const QString dir = QDir(carpeta.path()).absolutePath();
    EXPECT_EQ(dialogos->carpetas_abiertas, c.abre ? QStringList{dir} : QStringList{});
    std::vector<Caja> esperadas;
    if (c.aviso) {
        esperadas.push_back(advertencia(
            "Atención", "No se pudo abrir la carpeta:\n" + QDir::toNativeSeparators(dir),
            Proceso::panel));
    }
    EXPECT_EQ(cajas->vistas(), esperadas);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(archivos(), ordenados({"compras.xlsx", kTxt, kZip, kInforme}));
}

INSTANTIATE_TEST_SUITE_P(
    Finalizar, FinalizarTest,
    ::testing::Values(CasoFinal{"AceptarMarcado", Cierre::aceptar, true, true, true, false},
                      CasoFinal{"AceptarDesmarcado", Cierre::aceptar, false, true, false, false},
                      CasoFinal{"CarpetaQueNoSeAbre", Cierre::aceptar, true, false, true, true},
                      CasoFinal{"CruzConCasillaMarcada", Cierre::cruz, true, true, false, false}),
    [](const ::testing::TestParamInfo<CasoFinal>& caso) { return std::string(caso.param.nombre); });

// ---------------------------------------------------------------------------------------
// Failures of the job.

struct CasoValidacion {
    const char* nombre;
    QString ruc;
    QString razon;
    QString e;
};

void PrintTo(const CasoValidacion& c, std::ostream* os) { *os << c.nombre; }

class ValidacionTest : public CorridaTest, public ::testing::WithParamInterface<CasoValidacion> {};

TEST_P(ValidacionTest, CierraLaVentanaYLuegoErrorCritico) {
    const CasoValidacion& c = GetParam();
    libro_solo_encabezados(en_carpeta("compras.xlsx"));
    llenar(c.ruc, kPeriodo, c.razon, en_carpeta("compras.xlsx"));
    const QPointer<VentanaProceso> top = generar();
    ASSERT_TRUE(top);
    ASSERT_TRUE(esperar_hasta([&] { return !cajas->vistas().empty(); }));
    ASSERT_TRUE(esperar_cierre(top));
    dejar_correr(std::chrono::milliseconds(200));

    // Proceso::ninguna: the run window was already gone when the box came up.
    EXPECT_EQ(cajas->vistas(),
              std::vector<Caja>{error("Error Crítico", "Error en el proceso: " + c.e)});
    EXPECT_EQ(archivos(), QStringList{"compras.xlsx"});
}

INSTANTIATE_TEST_SUITE_P(
    Validaciones, ValidacionTest,
    ::testing::Values(
        CasoValidacion{"RucCorto", "123", kRazon,
                       "El RUC '123' es inválido. Debe tener exactamente 11 dígitos numéricos."},
        CasoValidacion{"RazonVacia", kRuc, "",
                       "Todos los campos son obligatorios. Por favor, complete la información."}),
    [](const ::testing::TestParamInfo<CasoValidacion>& caso) {
        return std::string(caso.param.nombre);
    });

TEST_F(CorridaTest, FalloDelTrabajoConLaVentanaAbierta) {
    escribir_libro(en_carpeta("compras.xlsx"), filas_del_libro({}, compras_sin("FECHA VTO")));
    llenar(kRuc, kPeriodo, kRazon, en_carpeta("compras.xlsx"));
    const QPointer<VentanaProceso> top = generar();
    ASSERT_TRUE(top);
    ASSERT_TRUE(esperar_cierre(top));
    dejar_correr(std::chrono::milliseconds(200));

    // Proceso::progreso: shown over the run window, bar still there.
    EXPECT_EQ(cajas->vistas(),
              std::vector<Caja>{error("Error", "No se pudo procesar el archivo:\n'FECHA VTO'",
                                      Proceso::progreso)});
    EXPECT_EQ(archivos(), QStringList{"compras.xlsx"});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// ---------------------------------------------------------------------------------------
// The run window closed by hand while the worker waits: the job goes on and its boxes
// still come, over the main window, but no completion panel; the window is usable again.

struct CasoCerrada {
    const char* nombre;
    bool sin_fecha_vto;
    QString ruc;
    std::vector<Caja> cajas;
    bool escribe;
};

void PrintTo(const CasoCerrada& c, std::ostream* os) { *os << c.nombre; }

class CerradaAManoTest : public CorridaTest, public ::testing::WithParamInterface<CasoCerrada> {};

TEST_P(CerradaAManoTest, SinPanelYLaVentanaSigueUtil) {
    const CasoCerrada& c = GetParam();
    escribir_libro(en_carpeta("compras.xlsx"),
                   c.sin_fecha_vto ? filas_del_libro({}, compras_sin("FECHA VTO"))
                                   : filas_del_libro({}));
    llenar(c.ruc, kPeriodo, kRazon, en_carpeta("compras.xlsx"));
    const QPointer<VentanaProceso> top = generar();
    ASSERT_TRUE(top);
    top->close();
    ASSERT_TRUE(esperar_cierre(top));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    ASSERT_TRUE(esperar_hasta([&] {
        return c.escribe ? QFileInfo::exists(en_carpeta(kInforme))  // the last file written
                         : cajas->vistas().size() >= c.cajas.size();
    }));
    dejar_correr(std::chrono::milliseconds(300));
    EXPECT_TRUE(ventana->findChildren<VentanaProceso*>().isEmpty());
    EXPECT_EQ(cajas->vistas(), c.cajas);
    EXPECT_EQ(archivos(), c.escribe ? ordenados({"compras.xlsx", kTxt, kZip, kInforme})
                                    : QStringList{"compras.xlsx"});

    libro_solo_encabezados(en_carpeta("compras.xlsx"));
    llenar(kRuc, kPeriodo, kRazon, en_carpeta("compras.xlsx"));
    const QPointer<VentanaProceso> otra = generar();
    ASSERT_TRUE(otra);
    ASSERT_TRUE(esperar_panel(otra));
    otra->close();
    ASSERT_TRUE(esperar_cierre(otra));
}

INSTANTIATE_TEST_SUITE_P(
    CerradaAMano, CerradaAManoTest,
    ::testing::Values(
        CasoCerrada{"TrabajoExitoso", false, kRuc, {}, true},
        CasoCerrada{"FalloDelTrabajo",
                    true,
                    kRuc,
                    {error("Error", "No se pudo procesar el archivo:\n'FECHA VTO'")},
                    false},
        CasoCerrada{"FalloDeValidacion",
                    false,
                    "123",
                    {error("Error Crítico",
                           "Error en el proceso: El RUC '123' es inválido. Debe tener "
                           "exactamente 11 dígitos numéricos.")},
                    false}),
    [](const ::testing::TestParamInfo<CasoCerrada>& caso) {
        return std::string(caso.param.nombre);
    });

// ---------------------------------------------------------------------------------------
// Esc while the job runs would close the window and a successful run would then end without
// a word: it does nothing until the panel shows, and then closes as in any dialog.

TEST_F(CorridaTest, EscNoCierraLaVentanaMientrasTrabaja) {
    libro_solo_encabezados(en_carpeta("compras.xlsx"));
    llenar(kRuc, kPeriodo, kRazon, en_carpeta("compras.xlsx"));
    const QPointer<VentanaProceso> top = generar();
    ASSERT_TRUE(top);
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(top, &esc);
    ASSERT_TRUE(top);
    EXPECT_TRUE(top->isVisible());

    ASSERT_TRUE(esperar_panel(top)) << "the run ended without its panel";
    QKeyEvent esc_en_el_panel(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(top, &esc_en_el_panel);
    EXPECT_TRUE(esperar_cierre(top));
    EXPECT_EQ(cajas->vistas(), std::vector<Caja>{});
}

// A system that cannot start the worker leaves no modal window behind and says why.
TEST_F(CorridaTest, SinHiloDeTrabajoSeCierraYLoDice) {
    libro_solo_encabezados(en_carpeta("compras.xlsx"));
    QPointer<VentanaProceso> top(
        new VentanaProceso(ventana.get(), 0, en_carpeta("compras.xlsx"), *dialogos));
    top->show();
    const auto sin_hilos = [](std::function<void()>) {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };

    app::iniciar_corrida(ventana.get(), top,
                         {en_carpeta("compras.xlsx").toStdString(), "Compras RCE",
                          kRuc.toStdString(), kPeriodo.toStdString(), kRazon.toStdString()},
                         std::chrono::milliseconds(0), sin_hilos);

    EXPECT_TRUE(esperar_cierre(top));
    EXPECT_EQ(cajas->vistas(),
              std::vector<Caja>{error("Error Crítico",
                                      "Error en el proceso: No se pudo iniciar la conversión: el "
                                      "sistema no permite crear otro hilo de trabajo.")});
    EXPECT_EQ(archivos(), QStringList{"compras.xlsx"});
}

// ---------------------------------------------------------------------------------------
// The completion panel inside its fixed 400 x 200 window, with short and very long paths.

struct CasoPanel {
    const char* nombre;
    int niveles;  // folders of 40 characters between the test's folder and the workbook
    int ancha = 0;  // then a folder of this many letters without a break, if any
};

void PrintTo(const CasoPanel& c, std::ostream* os) { *os << c.nombre; }

// The widest line of a word-wrapped label's text, laid out as the label lays it out: breaking
// only where a line may break, so that a word wider than the label sticks out.
qreal linea_mas_ancha(const QLabel& etiqueta) {
    QTextLayout trazado(etiqueta.text(), etiqueta.font());
    QTextOption opcion(Qt::AlignCenter);
    opcion.setWrapMode(QTextOption::WordWrap);
    trazado.setTextOption(opcion);
    qreal mas_ancha = 0;
    trazado.beginLayout();
    for (QTextLine linea = trazado.createLine(); linea.isValid(); linea = trazado.createLine()) {
        linea.setLineWidth(etiqueta.width());
        mas_ancha = std::max(mas_ancha, linea.naturalTextWidth());
    }
    trazado.endLayout();
    return mas_ancha;
}

// The width of `texto` on one line, as a label lays it out.
qreal ancho_de(const QString& texto, const QFont& fuente) {
    QTextLayout trazado(texto, fuente);
    trazado.beginLayout();
    QTextLine linea = trazado.createLine();
    linea.setNumColumns(static_cast<int>(texto.size()));
    const qreal ancho = linea.naturalTextWidth();
    trazado.endLayout();
    return ancho;
}

// A folder name that fits on a line of `ancho` pixels alone but not with the separator that
// ends its line: «ñ» (n + U+0303, as a Mac writes it) as long as it fits, then narrow letters
// until only the separator is too much.
QString cabe_sin_su_separador(const QFont& fuente, int ancho) {
    QString nombre;
    for (const QString& letra : {QString("n\u0303"), QString("i")}) {
        while (ancho_de(nombre + "/", fuente) <= ancho && ancho_de(nombre + letra, fuente) <= ancho) {
            nombre += letra;
        }
    }
    return nombre;
}

struct FuenteDelPanel {
    const char* pedida;  // the family a window asks for
    const char* fijada;  // the family the tests resolve it to
};

void PrintTo(const FuenteDelPanel& f, std::ostream* os) { *os << f.pedida; }

// The panel's own font, and proportional ones: whatever font the label ends up with on a
// user's machine, a folder name wider than the panel gets break points of its own, which the
// label, breaking lines only there, would otherwise cut off.
class RutaPartible : public ::testing::TestWithParam<FuenteDelPanel> {};

TEST_P(RutaPartible, NingunaLineaMasAnchaQueElPanel) {
    QFont fuente(GetParam().pedida, 8);
    ASSERT_EQ(QFontInfo(fuente).family(), GetParam().fijada) << "the tests' fonts are not pinned";
    QLabel etiqueta;
    etiqueta.setFont(fuente);
    etiqueta.setFixedWidth(330);
    const QString justa = cabe_sin_su_separador(fuente, 330);
    ASSERT_LE(ancho_de(justa, fuente), 330);
    ASSERT_GT(ancho_de(justa + "/", fuente), 330);
    for (const QString& carpeta : {QString(60, QChar(0x00D1)), QString("a").repeated(200),
                                   QString("n\u0303").repeated(50), justa}) {
        const QString ruta = "/datos/" + carpeta + "/LE2012345678920260300080400021112.TXT";
        etiqueta.setText(VentanaProceso::ruta_partible(ruta, etiqueta.font(), 330));
        EXPECT_LE(linea_mas_ancha(etiqueta), 330) << ruta.toStdString();
        EXPECT_EQ(texto_visible(&etiqueta), ruta) << "only invisible break points are added";
    }
}

INSTANTIATE_TEST_SUITE_P(Fuentes, RutaPartible,
                         ::testing::Values(FuenteDelPanel{"Consolas", "DejaVu Sans Mono"},
                                           FuenteDelPanel{"Arial", "DejaVu Sans"},
                                           FuenteDelPanel{"DejaVu Serif", "DejaVu Serif"}),
                         [](const ::testing::TestParamInfo<FuenteDelPanel>& caso) {
                             QString nombre(caso.param.pedida);
                             return nombre.remove(' ').toStdString();
                         });

class PanelTest : public CorridaTest, public ::testing::WithParamInterface<CasoPanel> {};

TEST_P(PanelTest, CabeEnLaVentana) {
    QString dir = carpeta.path();
    for (int i = 0; i < GetParam().niveles; ++i) {
        dir += QString("/carpeta_de_trabajo_con_nombre_largo_%1").arg(i, 3, 10, QChar('0'));
    }
    if (GetParam().ancha > 0) dir += "/" + QString(GetParam().ancha, QChar(0x00D1));
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString libro = dir + "/compras.xlsx";
    libro_solo_encabezados(libro);
    llenar(kRuc, kPeriodo, kRazon, libro);
    const QPointer<VentanaProceso> top = generar();
    ASSERT_TRUE(top);
    ASSERT_TRUE(esperar_panel(top));
    top->layout()->activate();
    QCoreApplication::processEvents();

    const QString texto = texto_visible(top->lbl_ruta);
    EXPECT_TRUE(texto.startsWith("TXT y ZIP generado en:\n")) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith("/" + kTxt)) << "the file name stays readable: " << texto.toStdString();
    EXPECT_EQ(top->size(), QSize(400, 200));
    EXPECT_GE(top->lbl_ruta->height(), top->lbl_ruta->heightForWidth(top->lbl_ruta->width()))
        << "the path's lines are cut off";
    EXPECT_LE(linea_mas_ancha(*top->lbl_ruta), top->lbl_ruta->width())
        << "a line of the path is cut off";
    const QWidget* pila[] = {top->lbl_msg, top->lbl_ruta, top->chk, top->btn_fin};
    for (std::size_t i = 0; i < std::size(pila); ++i) {
        SCOPED_TRACE(pila[i]->metaObject()->className());
        EXPECT_TRUE(pila[i]->isVisible());
        EXPECT_TRUE(top->rect().contains(pila[i]->geometry()));
        EXPECT_GE(pila[i]->width(), pila[i]->minimumSizeHint().width());
        if (i > 0) {
            EXPECT_LT(pila[i - 1]->geometry().bottom(), pila[i]->geometry().top());
        }
    }
    top->close();
    ASSERT_TRUE(esperar_cierre(top));
}

INSTANTIATE_TEST_SUITE_P(Paneles, PanelTest,
                         ::testing::Values(CasoPanel{"RutaCorta", 0}, CasoPanel{"RutaLarga", 8},
                                           CasoPanel{"CarpetaMasAnchaQueElPanel", 0, 60},
                                           CasoPanel{"RutaLargaConCarpetaAncha", 3, 120}),
                         [](const ::testing::TestParamInfo<CasoPanel>& caso) {
                             return std::string(caso.param.nombre);
                         });

}  // namespace
}  // namespace kestravo::test
