// The main window as built, its layout, the workbook picker and the resource folder.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTemporaryDir>
#include <QTest>
#include <utility>

#include "app/gui_de_prueba.h"
#include "app/recursos.h"

namespace kestravo::test {
namespace {

using VentanaPrincipalTest = Escritorio;

// The order counts: the entries are compared as a list, and below index 2 is used for "Ventas
// RVIE".
const QStringList kRegistros = {"Compras RCE", "No domiciliados", "Ventas RVIE"};

QStringList entradas(const QComboBox* lista) {
    QStringList r;
    for (int i = 0; i < lista->count(); ++i) r << lista->itemText(i);
    return r;
}

// The label of `padre` whose text is `texto`, or null.
QLabel* etiqueta(const QWidget* padre, const QString& texto) {
    // The search goes through all levels, so from the main window it also reaches the labels
    // inside the groups. The text must match exactly, colon and spaces included.
    for (QLabel* l : padre->findChildren<QLabel*>()) {
        if (l->text() == texto) return l;
    }
    return nullptr;
}

// `w`'s rectangle in the coordinates of the main window.
QRect en_ventana(const QWidget* w) { return QRect(w->mapTo(w->window(), QPoint(0, 0)), w->size()); }

TEST_F(VentanaPrincipalTest, EstadoInicial) {
    EXPECT_EQ(ventana->windowTitle(), "KESTRAVO - Procesador SIRE");
    EXPECT_EQ(ventana->size(), QSize(550, 500));
    // Minimum and maximum are equal, so the user cannot resize the window. The positions checked
    // further down rely on this size.
    EXPECT_EQ(ventana->minimumSize(), QSize(550, 500));
    EXPECT_EQ(ventana->maximumSize(), QSize(550, 500));

    EXPECT_EQ(ventana->frame_plantillas->title(), " 📥 Descargar Plantillas de Trabajo ");
    EXPECT_EQ(ventana->frame_emisor->title(), " Datos del Contribuyente ");
    EXPECT_EQ(ventana->frame_archivo->title(), " Archivo de Origen ");

    // Both lists offer the same registers but serve different actions, one the template and the
    // other the run.
    for (const QComboBox* lista : {ventana->combo_plantilla, ventana->combo}) {
        EXPECT_EQ(entradas(lista), kRegistros);
        EXPECT_EQ(lista->currentText(), "Compras RCE");
        EXPECT_FALSE(lista->isEditable());
    }
    // Moves one list to "Ventas RVIE"; the other must stay on its first entry.
    ventana->combo_plantilla->setCurrentIndex(2);
    EXPECT_EQ(ventana->combo->currentText(), "Compras RCE") << "the two lists are independent";

    for (const QLineEdit* e : {ventana->entry_ruc, ventana->entry_periodo, ventana->entry_razon,
                               ventana->entry_archivo}) {
        EXPECT_EQ(e->text(), "");
        EXPECT_FALSE(e->isReadOnly());
    }

    EXPECT_NE(etiqueta(ventana.get(), "CONVERTIDOR DE REGISTROS SIRE"), nullptr);
    EXPECT_NE(etiqueta(ventana->frame_plantillas, "Seleccione el formato que necesita:"), nullptr);
    EXPECT_NE(etiqueta(ventana->frame_emisor, "RUC:"), nullptr);
    EXPECT_NE(etiqueta(ventana->frame_emisor, "PERIODO (AAAAMM):"), nullptr);
    EXPECT_NE(etiqueta(ventana->frame_emisor, "RAZÓN SOCIAL:"), nullptr);
    EXPECT_NE(etiqueta(ventana->frame_archivo, "Ruta del Excel:"), nullptr);
    EXPECT_EQ(ventana->btn_exportar->text(), "Descargar Excel");
    EXPECT_EQ(ventana->btn_buscar->text(), "Buscar...");
    EXPECT_EQ(ventana->btn_procesar->text(), "🚀 GENERAR ARCHIVO TXT PARA SIRE");
    EXPECT_EQ(ventana->btn_revisar->text(), "🔍 REVISAR ANTES DE SUBIR");
    EXPECT_EQ(ventana->btn_conciliar->text(), "⚖️ CONCILIAR CON PROPUESTA SUNAT");
    EXPECT_TRUE(ventana->btn_procesar->isEnabled());
    EXPECT_TRUE(ventana->btn_revisar->isEnabled());
    EXPECT_TRUE(ventana->btn_conciliar->isEnabled());
    EXPECT_EQ(ventana->version_label->text(), "KESTRAVO v1.1.1");
    // The support text may change, so only its presence is checked, without counting blanks.
    EXPECT_FALSE(ventana->lbl_soporte->text().trimmed().isEmpty());
    EXPECT_EQ(ventana->lbl_soporte->parentWidget(), ventana->footer);
    EXPECT_EQ(ventana->version_label->parentWidget(), ventana->footer);
}

TEST_F(VentanaPrincipalTest, CamposAceptanTextoDeCualquierLargo) {
    // A QLineEdit cuts its text at 32767 characters unless its limit is raised, so 40000 digits go
    // past it. The tail adds double and trailing spaces, a tab and accented letters, which must be
    // kept as well.
    const QString largo = QString("9").repeated(40000) + "  ñ\tá ";
    const std::pair<const char*, QLineEdit*> campos[] = {{"entry_ruc", ventana->entry_ruc},
                                                          {"entry_periodo", ventana->entry_periodo},
                                                          {"entry_razon", ventana->entry_razon},
                                                          {"entry_archivo", ventana->entry_archivo}};
    for (const auto& [nombre, e] : campos) {
        e->setText(largo);
        // Compared inside EXPECT_TRUE so that a failure prints the two lengths and not 40000
        // characters.
        EXPECT_TRUE(e->text() == largo)
            << nombre << " kept " << e->text().size() << " of " << largo.size() << " characters";
    }
}

TEST_F(VentanaPrincipalTest, FuentesDelCuadro) {
    struct Fuente {
        const char* que;
        const QWidget* w;
        int puntos;
        bool negrita;
        bool cursiva;
    };
    const Fuente fuentes[] = {
        {"encabezado", etiqueta(ventana.get(), "CONVERTIDOR DE REGISTROS SIRE"), 12, true, false},
        {"btn_exportar", ventana->btn_exportar, 8, true, false},
        {"btn_procesar", ventana->btn_procesar, 10, true, false},
        {"btn_revisar", ventana->btn_revisar, 10, true, false},
        {"btn_conciliar", ventana->btn_conciliar, 10, true, false},
        {"lbl_soporte", ventana->lbl_soporte, 8, false, false},
        {"version_label", ventana->version_label, 8, false, true},
    };
    for (const Fuente& f : fuentes) {
        SCOPED_TRACE(f.que);
        ASSERT_NE(f.w, nullptr);
        // `family` returns the name asked for, not that of the font the system put in its place,
        // so this also passes where Arial is not installed.
        EXPECT_EQ(f.w->font().family(), "Arial");
        EXPECT_EQ(f.w->font().pointSize(), f.puntos);
        EXPECT_EQ(f.w->font().bold(), f.negrita);
        EXPECT_EQ(f.w->font().italic(), f.cursiva);
    }
}

// Every widget is on screen, inside its parent and given at least the size its content asks
// for, in the order and places of the window's table.
TEST_F(VentanaPrincipalTest, NadaRecortadoNiFueraDeLaVentana) {
    for (const QWidget* w : ventana->findChildren<QWidget*>()) {
        // Hidden widgets have no place to check, and those that are windows, such as the popup of
        // a drop-down list, may lie outside their parent.
        if (!w->isVisible() || w->isWindow()) continue;
        SCOPED_TRACE(w->metaObject()->className() + std::string(" ") +
                     w->objectName().toStdString());
        const QLabel* l = qobject_cast<const QLabel*>(w);
        if (l != nullptr) SCOPED_TRACE(l->text().toStdString());
        // `geometry` is in the parent's coordinates, so it is compared with the parent's `rect`,
        // which starts at 0,0.
        EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry()))
            << "outside its parent: " << w->x() << "," << w->y() << " " << w->width() << "x"
            << w->height();
        // For these classes the size hint is measured from the text they show, so getting less
        // would cut the text. The hint of a line edit does not depend on its contents, and it is
        // left out.
        if (l != nullptr || qobject_cast<const QPushButton*>(w) != nullptr ||
            qobject_cast<const QComboBox*>(w) != nullptr) {
            EXPECT_GE(w->width(), w->sizeHint().width());
            EXPECT_GE(w->height(), w->sizeHint().height());
        }
    }
    // The loop above passes over hidden widgets, so one of these gone missing from the screen
    // would not be noticed without this list.
    const QWidget* nombrados[] = {
        ventana->frame_plantillas, ventana->combo_plantilla, ventana->btn_exportar,
        ventana->frame_emisor,     ventana->entry_ruc,       ventana->entry_periodo,
        ventana->entry_razon,      ventana->frame_archivo,   ventana->combo,
        ventana->frame_ruta,       ventana->entry_archivo,   ventana->btn_buscar,
        ventana->btn_procesar,     ventana->btn_revisar,     ventana->btn_conciliar,
        ventana->footer,           ventana->lbl_soporte,     ventana->version_label};
    for (const QWidget* w : nombrados) {
        EXPECT_TRUE(w->isVisible()) << w->metaObject()->className();
        EXPECT_TRUE(ventana->rect().contains(en_ventana(w))) << w->metaObject()->className();
    }

    // Top to bottom: heading, the three groups, the three actions, the footer.
    const QWidget* pila[] = {etiqueta(ventana.get(), "CONVERTIDOR DE REGISTROS SIRE"),
                             ventana->frame_plantillas, ventana->frame_emisor,
                             ventana->frame_archivo,    ventana->btn_procesar,
                             ventana->btn_revisar,      ventana->btn_conciliar,
                             ventana->footer};
    // Starts at the second element, since each one is compared with the one before it.
    for (std::size_t i = 1; i < std::size(pila); ++i) {
        EXPECT_LE(en_ventana(pila[i - 1]).bottom(), en_ventana(pila[i]).top()) << "step " << i;
    }
    for (const QGroupBox* g :
         {ventana->frame_plantillas, ventana->frame_emisor, ventana->frame_archivo}) {
        EXPECT_EQ(en_ventana(g).left(), 20) << g->title().toStdString();
        // The window's 550 less 20 on each side: 510.
        EXPECT_EQ(en_ventana(g).width(), 550 - 2 * 20) << g->title().toStdString();
    }
    // Half of the 550. One pixel is allowed because the centre is rounded when the width is even.
    EXPECT_NEAR(en_ventana(ventana->btn_procesar).center().x(), 275, 1);
    for (const QWidget* b : {ventana->btn_procesar, ventana->btn_revisar, ventana->btn_conciliar}) {
        EXPECT_NEAR(en_ventana(b).center().x(), 275, 1);
        EXPECT_EQ(b->width(), ventana->btn_procesar->width());
    }
    // 20 px over the generate button, as before the third action; the gaps between the
    // actions as they were too, with this font.
    EXPECT_EQ(en_ventana(ventana->btn_procesar).top() - en_ventana(ventana->frame_archivo).bottom() - 1,
              20 + 5);
    EXPECT_EQ(en_ventana(ventana->btn_revisar).top() - en_ventana(ventana->btn_procesar).bottom() - 1, 10);
    EXPECT_EQ(en_ventana(ventana->btn_conciliar).top() - en_ventana(ventana->btn_revisar).bottom() - 1, 10);
    // Full width and against the lower edge: a footer 30 high would start at 470.
    EXPECT_EQ(en_ventana(ventana->footer), QRect(0, 500 - ventana->footer->height(), 550,
                                                ventana->footer->height()));
    // Both labels are children of the footer, so their positions can be compared without
    // converting them.
    EXPECT_LT(ventana->lbl_soporte->geometry().right(), ventana->version_label->geometry().left());
    EXPECT_LT(ventana->lbl_soporte->x(), ventana->footer->width() / 2);
    EXPECT_GT(ventana->version_label->x(), ventana->footer->width() / 2);

    // The path row: the field, then "Buscar..." to its right, both full height in the row.
    EXPECT_LT(ventana->entry_archivo->geometry().right(), ventana->btn_buscar->x());
    // entry_razon starts under entry_ruc and reaches past the period field's left edge.
    EXPECT_EQ(en_ventana(ventana->entry_razon).left(), en_ventana(ventana->entry_ruc).left());
    // The business name takes more than the RUC column, so its field runs on under the period.
    EXPECT_GT(en_ventana(ventana->entry_razon).right(), en_ventana(ventana->entry_periodo).left());
}

// A system font far wider than the one the sizes were chosen with (as where a stand-in
// replaces a missing font): the fields give up width, and no label or field is cut off or
// pushed out of its group.
TEST(VentanaConFuenteAncha, NadaRecortado) {
    // The font belongs to the whole application and must be put back at the end, or later tests in
    // the same process would be measured with it.
    const QFont antes = QApplication::font();
    // Set before the window is built, so that its layout is made with the wide font. This is why
    // the test does not use `Escritorio`, whose window is already there when the body starts.
    QApplication::setFont(QFont("DejaVu Serif", 10));
    {
        app::VentanaPrincipal v(std::make_unique<DialogosDePrueba>(), std::chrono::milliseconds(50));
        v.show();
        QCoreApplication::processEvents();
        for (const QWidget* w : v.frame_emisor->findChildren<QWidget*>()) {
            SCOPED_TRACE(w->metaObject()->className());
            // `contentsRect` leaves out the group's own margins, where its title and frame are, so
            // this asks for more than `rect` would.
            EXPECT_TRUE(v.frame_emisor->contentsRect().contains(w->geometry()))
                << w->x() << "," << w->y() << " " << w->width() << "x" << w->height();
            if (const auto* l = qobject_cast<const QLabel*>(w)) {
                // Labels keep their full text width; the fields, which do give up width, are only
                // asked below to hold their value.
                EXPECT_GE(l->width(), l->sizeHint().width()) << l->text().toStdString();
            }
        }
        // Measured with the field's own font: 11 digits for a RUC and 6 for a period, the least
        // each field must be able to show.
        const QFontMetrics cifras(v.entry_ruc->font());
        EXPECT_GE(v.entry_ruc->width(), cifras.horizontalAdvance("20123456789"));
        EXPECT_GE(v.entry_periodo->width(), cifras.horizontalAdvance("202603"));

        // The taller groups leave the three action buttons whole, in order, above the footer.
        const QWidget* pila[] = {v.frame_archivo, v.btn_procesar, v.btn_revisar, v.btn_conciliar,
                                 v.footer};
        for (std::size_t i = 0; i < std::size(pila); ++i) {
            SCOPED_TRACE(pila[i]->metaObject()->className());
            EXPECT_TRUE(v.rect().contains(en_ventana(pila[i])));
            // Only the gaps between the actions may shrink, not the widgets themselves.
            EXPECT_GE(pila[i]->height(), pila[i]->sizeHint().height());
            // The first one has nothing above it to compare with.
            if (i > 0) {
                EXPECT_LE(en_ventana(pila[i - 1]).bottom(), en_ventana(pila[i]).top());
            }
        }
        EXPECT_GE(v.btn_revisar->width(), v.btn_revisar->sizeHint().width());
        EXPECT_GE(v.btn_conciliar->width(), v.btn_conciliar->sizeHint().width());
        // Over the generate button the space stays; the gaps under it are what gave way.
        EXPECT_EQ(en_ventana(v.btn_procesar).top() - en_ventana(v.frame_archivo).bottom() - 1,
                  20 + 5);
    }
    QApplication::setFont(antes);
}

// A title with an emoji is measured too narrow by the default style and drawn cut off.
TEST_F(VentanaPrincipalTest, TitulosDeGruposCompletos) {
    for (const QGroupBox* g :
         {ventana->frame_plantillas, ventana->frame_emisor, ventana->frame_archivo}) {
        SCOPED_TRACE(g->title().toStdString());
        // Rebuilds by hand the options a group box gives to its style, since `initStyleOption` is
        // protected. `initFrom` only fills in what all widgets share, such as rectangle, state and
        // font metrics.
        QStyleOptionGroupBox opcion;
        opcion.initFrom(g);
        opcion.text = g->title();
        opcion.lineWidth = 1;
        opcion.textAlignment = g->alignment();
        // The label has to be among the subcontrols, as the style is asked for its rectangle
        // below.
        opcion.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        // Asks the style the group really uses, so any correction that style makes to the measured
        // title is part of the answer.
        const QRect titulo =
            g->style()->subControlRect(QStyle::CC_GroupBox, &opcion, QStyle::SC_GroupBoxLabel, g);
        // The room given to the title must be no less than the width the font needs to draw it,
        // emoji included.
        EXPECT_GE(titulo.width(), g->fontMetrics().horizontalAdvance(g->title()));
        EXPECT_TRUE(g->rect().contains(titulo)) << titulo.x() << "," << titulo.y() << " "
                                                << titulo.width() << "x" << titulo.height();
    }
}

struct CasoCargar {
    const char* nombre;
    // What the field holds before the button is pressed, either empty or typed by hand.
    QString antes;
    QString elegido;  // empty: the dialog is cancelled
    QString despues;
};

void PrintTo(const CasoCargar& c, std::ostream* os) { *os << c.nombre; }

class CargarExcelTest : public Escritorio, public ::testing::WithParamInterface<CasoCargar> {};

TEST_P(CargarExcelTest, ReemplazaElCampoEnteroOLoDejaAlCancelar) {
    const CasoCargar& c = GetParam();
    ventana->entry_archivo->setText(c.antes);
    // An empty answer is queued on purpose for the cancelled cases: an empty path is how a
    // cancelled dialog answers.
    dialogos->respuestas_abrir.push_back(c.elegido);
    ventana->btn_buscar->click();
    EXPECT_EQ(dialogos->aperturas_de_libro, 1);
    EXPECT_EQ(dialogos->padres, std::vector<QWidget*>{ventana.get()});
    // A chosen path replaces the whole text, with nothing of the old one left even when the new
    // one is shorter. The paths need not exist, since only the field's text is looked at.
    EXPECT_EQ(ventana->entry_archivo->text(), c.despues);
    // Neither choosing nor cancelling gives the user a message.
    EXPECT_TRUE(cajas->vistas().empty());
}

INSTANTIATE_TEST_SUITE_P(
    CargarExcel, CargarExcelTest,
    ::testing::Values(
        CasoCargar{"VacioElegido", "", "/datos/compras marzo.xlsx", "/datos/compras marzo.xlsx"},
        CasoCargar{"EscritoAManoElegido", "/otra/ruta/escrita a mano/larga/libro.xlsx",
                   "/b/c.xls", "/b/c.xls"},
        CasoCargar{"EscritoAManoCancelado", "escrito a mano.xlsx", "", "escrito a mano.xlsx"},
        CasoCargar{"VacioCancelado", "", "", ""}),
    [](const ::testing::TestParamInfo<CasoCargar>& caso) { return std::string(caso.param.nombre); });

TEST(RutaRecursosTest, SinCarpetaDeRecursosUsaElDirectorioActualAbsoluto) {
    // With that folder beside the program this test could not count on the fallback to the current
    // directory, so it stops here.
    ASSERT_FALSE(QFileInfo(QCoreApplication::applicationDirPath() + "/resources").exists())
        << "the test needs a program without a resource folder";
    QTemporaryDir actual;
    ASSERT_TRUE(actual.isValid());
    // The current directory belongs to the whole process, so it is remembered and put back.
    const QString antes = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(actual.path()));
    const QString ruta = app::ruta_recursos("logo.ico");
    // Restored right after the call and before the checks, and also before `actual` removes its
    // folder, which should not be the current directory by then.
    QDir::setCurrent(antes);

    // The canonical path is used because the temporary folder may be reached through a symbolic
    // link, while the current directory is reported with links resolved. It needs the folder to
    // exist, which `actual` ensures until the end of the test.
    EXPECT_EQ(ruta, QDir(actual.path()).canonicalPath() + "/logo.ico");
    EXPECT_TRUE(QFileInfo(ruta).isAbsolute());
}

// F1 asks the system to open the guide beside the program; a guide the system cannot open
// (missing, or no program for it) is said in a box naming where it was looked for.
class GuiaTest : public Escritorio, public ::testing::WithParamInterface<bool> {};

TEST_P(GuiaTest, F1AbreLaGuia) {
    const bool se_abre = GetParam();
    // Decides what the double reports when asked to open a document, so no real browser is
    // started.
    dialogos->documento_se_abre = se_abre;
    // The key goes to the window itself, with no field chosen first.
    QTest::keyClick(ventana.get(), Qt::Key_F1);

    // Built from the program's own folder and not the current directory, so the guide is found
    // wherever the program is started from.
    const QString guia = QDir(QCoreApplication::applicationDirPath()).filePath("guia.html");
    // The attempt is made in both cases, and only once; the box depends on its result, not on a
    // check made beforehand.
    EXPECT_EQ(dialogos->documentos_abiertos, QStringList{guia});
    // No box when the guide opens. Otherwise the path is shown with the system's separators, which
    // on Windows are backslashes, while the request above keeps forward slashes.
    const std::vector<Caja> esperadas =
        se_abre ? std::vector<Caja>{}
                : std::vector<Caja>{advertencia("Atención", "No se encontró la guía:\n" +
                                                                QDir::toNativeSeparators(guia))};
    EXPECT_EQ(cajas->vistas(), esperadas);
}

INSTANTIATE_TEST_SUITE_P(Guia, GuiaTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& caso) {
                             // `Bool()` gives false and true, so the two tests end in `NoSeAbre`
                             // and `Abierta`.
                             return std::string(caso.param ? "Abierta" : "NoSeAbre");
                         });

}  // namespace
}  // namespace kestravo::test
