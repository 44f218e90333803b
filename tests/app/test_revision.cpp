// The review before upload: its button and worker, and the review window with its tables
// and report.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/corrida.h"
#include "app/gui_de_prueba.h"
#include "app/libros_de_prueba.h"
#include "app/ventana_revision.h"

namespace kestravo::test {
namespace {

using app::VentanaRevision;

// With the weights 5 4 3 2 7 6 5 4 3 2 the first ten digits add up to 148; 148 mod 11 is 5 and 11
// - 5 is 6, the last digit.
const QString kRuc = "20123456786";  // its check digit is right
const QString kPeriodo = "202603";
const QString kRazon = "MI EMPRESA S.A.C.";

// The visible review windows of `ventana`.
QList<VentanaRevision*> ventanas_de_revision(const QWidget& ventana) {
    QList<VentanaRevision*> r;
    for (VentanaRevision* v : ventana.findChildren<VentanaRevision*>()) {
        // `findChildren` also returns windows that are hidden but not yet deleted, so only the
        // visible ones are kept.
        if (v->isVisible()) r << v;
    }
    return r;
}

bool puntero_ocupado() {
    // There is no cursor object while no override is set, so the null test must come before its
    // shape is read.
    return QApplication::overrideCursor() != nullptr &&
           QApplication::overrideCursor()->shape() == Qt::WaitCursor;
}

// Two rows of a purchases workbook: a clean one, and one whose supplier RUC has a wrong
// check digit.
void libro_con_un_ruc_errado(const QString& ruta) {
    // The typical row carries 20987654321, whose check digit should be 6. The first row is
    // corrected to end in 6; the second keeps the wrong RUC and changes only its document number
    // to 124, so that the two rows are not duplicates. With the headings in row 1, the faulty row
    // is Excel row 3.
    escribir_libro(ruta,
                   filas_del_libro({con(fila_tipica_libro(), {{"NUMERO DOC.", "20987654326"}}),
                                    con(fila_tipica_libro(), {{"NUMERO CP", 124}})}));
}

class RevisionTest : public Escritorio {
protected:
    // Presses the review button and waits for the job's end: both buttons usable again.
    bool revisar() {
        // This relies on the click switching the buttons off before it returns; if that happened
        // later, the condition below would already hold and the wait would end before the job did.
        // A refusal that starts no job passes at once. False means that the time ran out.
        ventana->btn_revisar->click();
        return esperar_hasta([&] {
            return ventana->btn_revisar->isEnabled() && ventana->btn_procesar->isEnabled();
        });
    }
};

// ---------------------------------------------------------------------------------------
// From the button to the window.

TEST_F(RevisionTest, AbreLaRevisionDelLibro) {
    // Together with the RUC typed in the form this makes two observations: one for the taxpayer
    // and one for the supplier.
    libro_con_un_ruc_errado(en_carpeta("compras.xlsx"));
    // The taxpayer's RUC as typed, with a wrong check digit and spaces the check trims.
    llenar(" 20123456789 ", kPeriodo, kRazon, en_carpeta("compras.xlsx"));
    ASSERT_TRUE(revisar());

    // The size is asserted first because `front` on an empty list is undefined.
    ASSERT_EQ(ventanas_de_revision(*ventana).size(), 1);
    VentanaRevision* v = ventanas_de_revision(*ventana).front();
    // It is a child of the main window, which is how it is found, and yet a top-level window of
    // its own.
    EXPECT_TRUE(v->isWindow());
    EXPECT_EQ(v->windowTitle(), "Revisión antes de subir - compras.xlsx");
    EXPECT_NE(v->minimumSize(), v->maximumSize()) << "the window is resizable";
    EXPECT_EQ(v->lbl_resumen->text(), "2 observaciones, 2 rechazos probables");
    EXPECT_EQ(v->pestanas->tabText(0), "Observaciones");
    EXPECT_EQ(v->pestanas->tabText(1), "Resumen");

    const QTableView* t = v->tabla_observaciones;
    QStringList encabezados;
    for (int c = 0; c < t->model()->columnCount(); ++c) {
        encabezados << t->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(encabezados,
              QStringList({"Fila", "Columna", "Valor", "Regla", "Gravedad", "Mensaje"}));
    // Fixed before the rows are read, so that the calls below find both of them.
    ASSERT_EQ(t->model()->rowCount(), 2);
    // Row 0, the taxpayer's data, has no row in the sheet.
    EXPECT_EQ(fila_mostrada(t, 0, 5), "— | RUC | 20123456789 | ruc-contribuyente | rechazo");
    EXPECT_EQ(fila_mostrada(t, 1, 5), "3 | NUMERO DOC. | 20987654321 | ruc-contraparte | rechazo");
    // Only its presence is checked, so the wording of the message can change without breaking this
    // test.
    EXPECT_FALSE(t->model()->index(1, 5).data().toString().isEmpty()) << "a message";

    const QTableWidget* totales = v->tabla_totales;
    // Both rows of the workbook are of one document type, so the table has one line for that type
    // and one for the total.
    ASSERT_EQ(totales->rowCount(), 2);
    EXPECT_EQ(totales->item(1, 0)->text(), "TOTAL");
    EXPECT_EQ(totales->item(1, 1)->text(), "2");
    // Two typical rows of 118.00 each, with their amounts left as they were.
    EXPECT_EQ(totales->item(1, 4)->text(), "236.00");

    EXPECT_TRUE(cajas->vistas().empty());
    EXPECT_EQ(archivos(), QStringList{"compras.xlsx"}) << "a review writes nothing";
    // The busy pointer is an application-wide override, so one left set would also show over the
    // other windows.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// While the job works the window keeps drawing and taking events, but offers no second job;
// the busy pointer shows until the end.
TEST_F(RevisionTest, BotonesYPunteroMientrasTrabaja) {
    // Holds the job between the click and the moment the test decides to run it.
    std::function<void()> pendiente;
    // Opens the window again with a launcher that only stores the job. The state "working" then
    // lasts as long as the test needs, with no race against a real thread.
    abrir_ventana([&](std::function<void()> trabajo) { pendiente = std::move(trabajo); });
    libro_con_un_ruc_errado(en_carpeta("compras.xlsx"));
    llenar(kRuc, kPeriodo, kRazon, en_carpeta("compras.xlsx"));

    ventana->btn_revisar->click();
    // An empty function means that the click launched nothing, and running it further down would
    // throw.
    ASSERT_TRUE(pendiente);
    // Lets events run while the job is still held, so the checks below see a lasting state and not
    // just the instant after the click.
    dejar_correr(std::chrono::milliseconds(100));
    EXPECT_FALSE(ventana->btn_procesar->isEnabled());
    EXPECT_FALSE(ventana->btn_revisar->isEnabled());
    EXPECT_TRUE(puntero_ocupado());
    // Makes the window paint itself into an image, which it must be able to do with the job
    // unfinished.
    EXPECT_FALSE(ventana->grab().isNull());
    EXPECT_TRUE(ventanas_de_revision(*ventana).isEmpty());

    // Only now does the job run, in the program's own separate thread. The review window is opened
    // through the event loop, hence the wait that follows.
    app::hilo_aparte(std::move(pendiente));
    ASSERT_TRUE(esperar_hasta([&] { return !ventanas_de_revision(*ventana).isEmpty(); }));
    EXPECT_TRUE(ventana->btn_procesar->isEnabled());
    EXPECT_TRUE(ventana->btn_revisar->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The taxpayer's RUC is right this time, so only the supplier's in row 3 remains.
    EXPECT_EQ(ventanas_de_revision(*ventana).front()->lbl_resumen->text(),
              "1 observación, 1 rechazo probable");
}

TEST_F(RevisionTest, SinHiloDeTrabajoLoDiceYVuelveAlInicio) {
    abrir_ventana([](std::function<void()>) {
        // The same exception that `std::thread` throws when the system cannot create another
        // thread.
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    libro_solo_encabezados(en_carpeta("compras.xlsx"));
    llenar(kRuc, kPeriodo, kRazon, en_carpeta("compras.xlsx"));
    // Passing this already shows half of the recovery: it returns true only when both buttons are
    // usable again after the failed launch.
    ASSERT_TRUE(revisar());

    EXPECT_EQ(cajas->vistas(),
              std::vector<Caja>{error("Error Crítico",
                                      "Error en el proceso: No se pudo iniciar la revisión: el "
                                      "sistema no permite crear otro hilo de trabajo.")});
    // The pointer and the buttons must be put back on this path too, although the job never ran
    // and so never reported its end.
    EXPECT_TRUE(ventanas_de_revision(*ventana).isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The review refuses what the generate button refuses, with the same boxes; the business
// name is required as for a run.
enum class Libro { ninguno, completo, sin_fecha_vto };

struct CasoRechazo {
    const char* nombre;
    Libro libro;
    QString ruc;
    QString razon;
    Caja caja;
};

// Shows the case by its name when a test fails.
void PrintTo(const CasoRechazo& c, std::ostream* os) { *os << c.nombre; }

class RechazoDeRevisionTest : public RevisionTest,
                              public ::testing::WithParamInterface<CasoRechazo> {};

TEST_P(RechazoDeRevisionTest, MismaCajaQueAlGenerar) {
    const CasoRechazo& c = GetParam();
    // Headings without rows are enough, because these cases must be refused for what the form says
    // and not for the contents of the workbook.
    if (c.libro == Libro::completo) libro_solo_encabezados(en_carpeta("compras.xlsx"));
    if (c.libro == Libro::sin_fecha_vto) {
        escribir_libro(en_carpeta("compras.xlsx"), filas_del_libro({}, compras_sin("FECHA VTO")));
    }
    // The path is filled in for every case; with `Libro::ninguno` it names a file that does not
    // exist.
    llenar(c.ruc, kPeriodo, c.razon, en_carpeta("compras.xlsx"));
    ASSERT_TRUE(revisar());
    // `revisar` returns when the buttons are usable, which by itself does not say that the box has
    // been shown, so the box gets a wait of its own.
    ASSERT_TRUE(esperar_hasta([&] { return !cajas->vistas().empty(); }));
    dejar_correr(std::chrono::milliseconds(200));  // a second box would show up here

    EXPECT_EQ(cajas->vistas(), std::vector<Caja>{c.caja});
    EXPECT_TRUE(ventanas_de_revision(*ventana).isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // No dialog may be left open that would block the window after the refusal.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// Each case has one thing wrong and the rest valid, so the box can only come from that. A bad form
// gives "Error Crítico", while a workbook without a needed column gives "Error" and names the
// column.
INSTANTIATE_TEST_SUITE_P(
    Rechazos, RechazoDeRevisionTest,
    ::testing::Values(
        CasoRechazo{"SinLibro", Libro::ninguno, kRuc, kRazon,
                    advertencia("Atención", "Seleccione un archivo Excel válido.")},
        CasoRechazo{"RazonVacia", Libro::completo, kRuc, "",
                    error("Error Crítico", "Error en el proceso: Todos los campos son "
                                           "obligatorios. Por favor, complete la información.")},
        CasoRechazo{"RucCorto", Libro::completo, "123", kRazon,
                    error("Error Crítico", "Error en el proceso: El RUC '123' es inválido. "
                                           "Debe tener exactamente 11 dígitos numéricos.")},
        CasoRechazo{"SinColumnaNecesaria", Libro::sin_fecha_vto, kRuc, kRazon,
                    error("Error", "No se pudo procesar el archivo:\n'FECHA VTO'")}),
    [](const ::testing::TestParamInfo<CasoRechazo>& caso) {
        return std::string(caso.param.nombre);
    });

// ---------------------------------------------------------------------------------------
// The window itself, over a review made in the test.

// Adds to `r` an observation of row `fila`, its value kept in `r`'s texts.
void agregar(Revision& r, std::size_t fila, Gravedad gravedad) {
    // The last digit follows the row, so the values can be told apart: row 9 gives 20987654329 and
    // rows 10 and 100 both give 20987654320.
    r.observaciones.push_back({fila, "NUMERO DOC.",
                               r.textos.guardar("2098765432" + std::to_string(fila % 10)),
                               "ruc-contraparte", gravedad, "Corrija el RUC"});
}

// Rows in the review's order, by Excel row: 9 and 10 swap places when compared as text.
Revision revision_de_prueba() {
    Revision r;
    // Row 0 stands for the taxpayer's data, which the table shows as a dash.
    agregar(r, 0, Gravedad::rechazo);
    agregar(r, 2, Gravedad::revisar);
    agregar(r, 9, Gravedad::rechazo);
    agregar(r, 10, Gravedad::revisar);
    agregar(r, 100, Gravedad::rechazo);
    // Each entry is type, number of documents, base, IGV and total, with the amounts as whole
    // hundredths: 150050 is shown as 1500.50. The last entry is the sum of the others, for example
    // 150050 - 10000 = 140050.
    r.resumen = {{"01", 3, 150050, 27009, 177059},
                 {"07", 1, -10000, -1800, -11800},
                 {"TOTAL", 4, 140050, 25209, 165259}};
    return r;
}

class VentanaRevisionTest : public Escritorio {
protected:
    // Opens a review window straight from a `Revision`, with no workbook read and no job run. Its
    // dialogs come from the test's double, so their answers must be queued there before a button
    // is clicked. The QPointer turns null if the window is deleted.
    QPointer<VentanaRevision> abrir(Revision revision = revision_de_prueba()) {
        QPointer<VentanaRevision> v(new VentanaRevision(ventana.get(), std::move(revision),
                                                        en_carpeta("compras.xlsx"), *dialogos));
        v->show();
        // Lets the pending show and layout events run before a test clicks on the table's headings
        // or reads it.
        QCoreApplication::processEvents();
        return v;
    }
};

struct CasoResumen {
    const char* nombre;
    std::size_t revisar;
    std::size_t rechazos;
    QString texto;
};

void PrintTo(const CasoResumen& c, std::ostream* os) { *os << c.nombre; }

class ResumenTest : public VentanaRevisionTest,
                    public ::testing::WithParamInterface<CasoResumen> {};

// The counts are of observations, not of rows: both loops start at Excel row 2, the first under
// the headings, so "DosUnRechazo" has two observations on the same row and must still say 2.
TEST_P(ResumenTest, CuentaEnSingularOPlural) {
    Revision r;
    for (std::size_t i = 0; i < GetParam().rechazos; ++i) agregar(r, i + 2, Gravedad::rechazo);
    for (std::size_t i = 0; i < GetParam().revisar; ++i) agregar(r, i + 2, Gravedad::revisar);
    EXPECT_EQ(abrir(std::move(r))->lbl_resumen->text(), GetParam().texto);
}

// Each number chooses its own form: 1 and 0 give "1 observación, 0 rechazos probables", with zero
// in the plural. The first number includes the rejections, so 9 and 3 give 12. An empty review has
// a text of its own.
INSTANTIATE_TEST_SUITE_P(
    Resumenes, ResumenTest,
    ::testing::Values(CasoResumen{"Ninguna", 0, 0, "Sin observaciones"},
                      CasoResumen{"UnRechazo", 0, 1, "1 observación, 1 rechazo probable"},
                      CasoResumen{"UnaParaRevisar", 1, 0, "1 observación, 0 rechazos probables"},
                      CasoResumen{"DosUnRechazo", 1, 1, "2 observaciones, 1 rechazo probable"},
                      CasoResumen{"Varias", 9, 3, "12 observaciones, 3 rechazos probables"}),
    [](const ::testing::TestParamInfo<CasoResumen>& caso) {
        return std::string(caso.param.nombre);
    });

// Shown in the review's order until the user sorts; Fila sorts as a number, the first click
// ascending; the filter keeps the order chosen.
TEST_F(VentanaRevisionTest, OrdenPorFilaYSoloRechazos) {
    const QPointer<VentanaRevision> v = abrir();
    QTableView* t = v->tabla_observaciones;
    // The dash is row 0, so this order is already ascending by number.
    EXPECT_EQ(columna_mostrada(t, 0), QStringList({"—", "2", "9", "10", "100"}));

    pulsar_encabezado(t, 0);
    EXPECT_EQ(columna_mostrada(t, 0), QStringList({"—", "2", "9", "10", "100"}));
    // The rows look the same before and after the first click, so only the indicator shows that
    // the table is now sorted.
    EXPECT_EQ(t->horizontalHeader()->sortIndicatorOrder(), Qt::AscendingOrder);
    pulsar_encabezado(t, 0);
    // Compared as text, 9 would come before 100 here; as numbers, 100 and 10 come first and the
    // dash, being 0, goes last.
    EXPECT_EQ(columna_mostrada(t, 0), QStringList({"100", "10", "9", "2", "—"}));

    EXPECT_EQ(v->chk_solo_rechazos->text(), "Solo rechazos");
    EXPECT_FALSE(v->chk_solo_rechazos->isChecked());
    v->chk_solo_rechazos->setChecked(true);
    // Rows 0, 9 and 100 are the rejections of `revision_de_prueba`, still in the descending order
    // chosen before the filter.
    EXPECT_EQ(columna_mostrada(t, 0), QStringList({"100", "9", "—"}));
    EXPECT_EQ(columna_mostrada(t, 4), QStringList({"rechazo", "rechazo", "rechazo"}));
    v->chk_solo_rechazos->setChecked(false);
    // Taking the filter off brings the other rows back into their sorted places, not at the end.
    EXPECT_EQ(columna_mostrada(t, 0), QStringList({"100", "10", "9", "2", "—"}));
    EXPECT_EQ(v->lbl_resumen->text(), "5 observaciones, 3 rechazos probables")
        << "the summary counts the whole review";
}

TEST_F(VentanaRevisionTest, TotalesPorTipo) {
    const QTableWidget* t = abrir()->tabla_totales;
    QStringList encabezados;
    for (int c = 0; c < t->columnCount(); ++c) encabezados << t->horizontalHeaderItem(c)->text();
    EXPECT_EQ(encabezados, QStringList({"TIPO CP", "Documentos", "Base", "IGV", "Total"}));
    // The same amounts as in `revision_de_prueba`, in hundredths there: 27009 is 270.09, and -1800
    // is -18.00 with its sign and both decimals.
    const QStringList esperadas[] = {{"01", "3", "1500.50", "270.09", "1770.59"},
                                     {"07", "1", "-100.00", "-18.00", "-118.00"},
                                     {"TOTAL", "4", "1400.50", "252.09", "1652.59"}};
    // Stops before the loop, where a missing row would give a null item.
    ASSERT_EQ(t->rowCount(), 3);
    for (int f = 0; f < 3; ++f) {
        for (int c = 0; c < 5; ++c) {
            SCOPED_TRACE(testing::Message() << "fila " << f << ", columna " << c);
            EXPECT_EQ(t->item(f, c)->text(), esperadas[f][c]);
            // The mask leaves out the vertical flags. The type column sets no horizontal
            // alignment, hence 0; the figures are aligned to the right.
            EXPECT_EQ(t->item(f, c)->textAlignment() & Qt::AlignHorizontal_Mask,
                      c == 0 ? 0 : int(Qt::AlignRight));
        }
    }
}

TEST_F(VentanaRevisionTest, GuardarInformeJuntoAlLibro) {
    const QPointer<VentanaRevision> v = abrir();
    // A name other than the proposed one, so that the report is seen to go where the user chose
    // and not where the window suggested.
    dialogos->respuestas_guardar.push_back(en_carpeta("elegido.xlsx"));
    ASSERT_EQ(v->btn_guardar->text(), "Guardar informe…");
    v->btn_guardar->click();

    // The proposal is the reviewed workbook's path with `_revision` added before the extension.
    EXPECT_EQ(dialogos->nombres_propuestos, QStringList{en_carpeta("compras_revision.xlsx")});
    // The dialog belongs to the review window, not to the main window behind it.
    EXPECT_EQ(dialogos->padres, std::vector<QWidget*>{v.data()});
    Caja exito = informacion("Éxito", "Informe guardado en:\n" + en_carpeta("elegido.xlsx"));
    exito.sobre_ventana = false;  // over the review window
    EXPECT_EQ(cajas->vistas(), std::vector<Caja>{exito});
    QFile informe(en_carpeta("elegido.xlsx"));
    ASSERT_TRUE(informe.open(QIODevice::ReadOnly));
    // An .xlsx file is a ZIP archive, and these are its first two bytes. This tells that a
    // workbook was written without reading its contents.
    EXPECT_EQ(informe.read(2), "PK");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(VentanaRevisionTest, GuardarCanceladoNoEscribe) {
    // No answer is queued, so the double cancels the dialog.
    abrir()->btn_guardar->click();
    EXPECT_EQ(dialogos->nombres_propuestos.size(), 1);
    EXPECT_TRUE(cajas->vistas().empty());
    EXPECT_TRUE(archivos().isEmpty());
}

// The save dialog's «replace?» answered yes must not put the report over the reviewed workbook.
TEST_F(VentanaRevisionTest, GuardarSobreElLibroLoRechaza) {
    libro_con_un_ruc_errado(en_carpeta("compras.xlsx"));
    QFile f(en_carpeta("compras.xlsx"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray libro = f.readAll();
    // Closed both to release the file before the save is tried and because the same object is
    // opened again below.
    f.close();
    // The same file under another spelling: comparing the two paths as plain text would find them
    // different and let the report through.
    dialogos->respuestas_guardar.push_back(en_carpeta("./compras.xlsx"));
    abrir()->btn_guardar->click();

    ASSERT_EQ(cajas->vistas().size(), 1u);
    EXPECT_EQ(cajas->vistas().front().titulo, "Error");
    EXPECT_EQ(cajas->vistas().front().texto,
              "No se pudo guardar el informe: no puede escribirse sobre el libro ni sobre los "
              "archivos que se leyeron. Elija otro nombre.");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte by byte, so even a rewrite that kept the same data would be noticed.
    EXPECT_EQ(f.readAll(), libro);
    EXPECT_EQ(archivos(), QStringList{"compras.xlsx"});
}

TEST_F(VentanaRevisionTest, GuardarEnCarpetaInexistenteLoDice) {
    // The folder is missing, so the file cannot be created.
    const QString ruta = en_carpeta("no_existe/informe.xlsx");
    dialogos->respuestas_guardar.push_back(ruta);
    abrir()->btn_guardar->click();

    ASSERT_EQ(cajas->vistas().size(), 1u);
    const Caja& caja = cajas->vistas().front();
    EXPECT_EQ(caja.icono, QMessageBox::Critical);
    EXPECT_EQ(caja.titulo, "Error");
    // Only the beginning of the message and the path are fixed here; the reason given between or
    // after them is left free.
    EXPECT_TRUE(caja.texto.startsWith("No se pudo guardar el informe: "))
        << caja.texto.toStdString();
    EXPECT_TRUE(caja.texto.contains(ruta)) << caja.texto.toStdString();
    EXPECT_TRUE(archivos().isEmpty());
    // The busy pointer must also go away when the save fails.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace kestravo::test
