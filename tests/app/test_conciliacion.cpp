// The reconciliation with SUNAT's proposal: its button and worker, and its window with the
// findings, the totals side by side and the report.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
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
#include <utility>
#include <vector>

#include "app/corrida.h"
#include "app/gui_de_prueba.h"
#include "app/libros_de_prueba.h"
#include "app/ventana_conciliacion.h"
#include "conciliacion/propuesta_de_prueba.h"

namespace kestravo::test {
namespace {

using app::VentanaConciliacion;

// linea_de_propuesta follows kRuc through its default argument but spells the period out, so
// changing kPeriodo alone would leave the form and the proposal in different periods.
const QString kRuc = "20123456786";
const QString kPeriodo = "202603";
const std::string kProveedor = "20987654321";

// A proposal line of the supplier's invoice F001-`numero` of 05/03/2026, in soles.
std::string linea_de_propuesta(int numero, const char* base, const char* igv, const char* total,
                               const std::string& ruc = kRuc.toStdString()) {
    // Supplier RUC (11), type (2), series (4) and the number padded to 10 digits make 27
    // characters, which fit with the terminator. Number 124 gives 2098765432101F0010000000124, the
    // text the table tests expect, while the line's own number field stays unpadded.
    char car[32];
    std::snprintf(car, sizeof car, "%s01F001%010d", kProveedor.c_str(), numero);
    return ruc + "|MI EMPRESA S.A.C.|202603|" + car + "|05/03/2026||01|F001||" +
           std::to_string(numero) + "||6|" + kProveedor + "|PROVEEDOR S.R.L.|" + base + "|" + igv +
           "|0|0|0|0|0|0|0|0|" + total + "|PEN|1.000|||||||||||||1|";
}

void escribir_texto(const QString& ruta, const std::string& texto) {
    QFile f(ruta);
    // ASSERT_TRUE returns from this helper only: the test is marked as failed, but its caller
    // carries on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(texto.data(), static_cast<qint64>(texto.size()));
}

// The workbook has F001-123, 124 and 126; the proposal 123 alike, 124 with another IGV and
// total, and 125.
void libro_y_propuesta(const QString& libro, const QString& propuesta) {
    // The order matters: below the header in row 1, invoices 123, 124 and 126 land in rows 2, 3
    // and 4, which the tests expect under Fila.
    escribir_libro(libro, filas_del_libro({con(fila_tipica_libro(), {{"NUMERO CP", 123}}),
                                           con(fila_tipica_libro(), {{"NUMERO CP", 124}}),
                                           con(fila_tipica_libro(), {{"NUMERO CP", 126}})}));
    escribir_texto(propuesta, kEncabezadoCompras + "\r\n" +
                                  linea_de_propuesta(123, "100", "18", "118") + "\r\n" +
                                  linea_de_propuesta(124, "100", "20.50", "120.50") + "\r\n" +
                                  linea_de_propuesta(125, "50", "9", "59") + "\r\n");
}

QList<VentanaConciliacion*> ventanas_de_conciliacion(const QWidget& ventana) {
    QList<VentanaConciliacion*> r;
    for (VentanaConciliacion* v : ventana.findChildren<VentanaConciliacion*>()) {
        // Closed windows may still be children waiting for deletion, so only the visible ones
        // count.
        if (v->isVisible()) r << v;
    }
    return r;
}

class ConciliacionTest : public Escritorio {
protected:
    // Presses the button, answers the proposal's dialog with `propuesta` and waits for the
    // job's end: the three actions usable again.
    bool conciliar(QStringList propuesta) {
        // Queued before the click, because the dialog takes its answer from the queue when it
        // opens. An empty list acts as a cancel.
        dialogos->respuestas_propuesta.push_back(std::move(propuesta));
        ventana->btn_conciliar->click();
        // Also holds when no job was started, since the buttons are then usable anyway. A true
        // result therefore says that nothing is running, not that a reconciliation succeeded.
        return esperar_hasta([&] {
            return ventana->btn_conciliar->isEnabled() && ventana->btn_revisar->isEnabled() &&
                   ventana->btn_procesar->isEnabled();
        });
    }

    // The pair of `libro_y_propuesta`, reconciled, and its window.
    VentanaConciliacion* conciliada() {
        libro_y_propuesta(en_carpeta("compras.xlsx"), en_carpeta("propuesta.txt"));
        llenar(kRuc, kPeriodo, "", en_carpeta("compras.xlsx"));
        if (!conciliar({en_carpeta("propuesta.txt")})) return nullptr;
        const auto abiertas = ventanas_de_conciliacion(*ventana);
        // Null stands for a timeout above as well as for no window or several, so callers must
        // assert the result before using it.
        return abiertas.size() == 1 ? abiertas.front() : nullptr;
    }
};

// ---------------------------------------------------------------------------------------
// From the button to the window.

TEST_F(ConciliacionTest, AbreLaConciliacionDelLibro) {
    VentanaConciliacion* v = conciliada();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(ventana->btn_conciliar->text(), "⚖️ CONCILIAR CON PROPUESTA SUNAT");
    EXPECT_EQ(dialogos->aperturas_de_propuesta, 1);
    // The dialog is expected to start in the workbook's folder, which here is the test's own.
    EXPECT_EQ(dialogos->carpetas_de_propuesta, QStringList{carpeta.path()});
    EXPECT_TRUE(v->isWindow());
    EXPECT_EQ(v->windowTitle(), "Conciliación con la propuesta SUNAT - compras.xlsx");
    // Invoice 123 matches, 125 is only in the proposal, 126 only in the workbook and 124 differs.
    // The differences are counted per invoice: 124 counts once here although it fills two rows of
    // the table.
    EXPECT_EQ(v->lbl_resumen->text(),
              "1 coincide · 1 falta en el libro · 1 falta en la propuesta · 1 con diferencias");
    EXPECT_EQ(v->pestanas->tabText(0), "Hallazgos");
    EXPECT_EQ(v->pestanas->tabText(1), "Resumen");

    const QTableView* t = v->tabla_hallazgos;
    QStringList encabezados;
    for (int c = 0; c < t->model()->columnCount(); ++c) {
        encabezados << t->model()->headerData(c, Qt::Horizontal).toString();
    }
    EXPECT_EQ(encabezados, QStringList({"Clase", "CAR", "Tipo CP", "Serie", "Número", "Fila",
                                        "Archivo", "Línea", "Campo", "Libro", "Propuesta",
                                        "Mensaje"}));
    // Workbook rows first, in row order; then what only the proposal has.
    ASSERT_EQ(t->model()->rowCount(), 4);
    // Only the first 11 cells are compared; the message in column 11 is merely required not to be
    // empty, so its wording can change without touching these rows. The first 3 is the workbook
    // row and the second the proposal line.
    EXPECT_EQ(fila_mostrada(t, 0, 11), "diferencia | 2098765432101F0010000000124 | 01 | F001 | "
                                       "124 | 3 | propuesta.txt | 3 | igv | 18.00 | 20.50");
    EXPECT_EQ(fila_mostrada(t, 1, 11), "diferencia | 2098765432101F0010000000124 | 01 | F001 | "
                                       "124 | 3 | propuesta.txt | 3 | total | 118.00 | 120.50");
    EXPECT_EQ(fila_mostrada(t, 2, 11), "solo-en-libro | 2098765432101F0010000000126 | 01 | F001 "
                                       "| 126 | 4 |  |  |  |  | ");
    EXPECT_EQ(fila_mostrada(t, 3, 11), "solo-en-propuesta | 2098765432101F0010000000125 | 01 | "
                                       "F001 | 125 |  | propuesta.txt | 4 |  |  | ");
    for (int f = 0; f < 4; ++f) EXPECT_FALSE(t->model()->index(f, 11).data().toString().isEmpty());
    // The chosen finding's message whole under the table.
    EXPECT_TRUE(v->lbl_mensaje->text().isEmpty());
    // Making a cell current stands for the user choosing the finding, which is what fills the
    // label.
    v->tabla_hallazgos->setCurrentIndex(t->model()->index(2, 0));
    EXPECT_EQ(v->lbl_mensaje->text(), t->model()->index(2, 11).data().toString());

    // Row 0 belongs to document type 01 and row 1 adds up the types. The workbook side comes
    // first, with three typical rows of 100, 18 and 118 giving 300, 54 and 354, followed by the
    // proposal's four figures.
    const QTableWidget* totales = v->tabla_totales;
    ASSERT_EQ(totales->rowCount(), 2);
    QStringList total;
    for (int c = 0; c < totales->columnCount(); ++c) total << totales->item(1, c)->text();
    EXPECT_EQ(total, QStringList({"TOTAL", "3", "300.00", "54.00", "354.00", "3", "250.00",
                                  "47.50", "297.50"}));
    EXPECT_EQ(totales->item(0, 0)->text(), "01");

    EXPECT_TRUE(cajas->vistas().empty());
    EXPECT_EQ(archivos(), QStringList({"compras.xlsx", "propuesta.txt"}))
        << "a reconciliation writes nothing";
    // Null means that the stack of override cursors is empty, so each busy pointer that was set
    // has been restored.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// While the job works the window keeps drawing, but offers no second job; the busy pointer
// shows until the end.
TEST_F(ConciliacionTest, BotonesYPunteroMientrasTrabaja) {
    std::function<void()> pendiente;
    // This starter keeps the job instead of running it, which holds the window in its working
    // state for as long as the test needs. It has to come before the fields and the answer are
    // filled in, because it replaces both the window and its dialogs.
    abrir_ventana([&](std::function<void()> trabajo) { pendiente = std::move(trabajo); });
    libro_y_propuesta(en_carpeta("compras.xlsx"), en_carpeta("propuesta.txt"));
    llenar(kRuc, kPeriodo, "", en_carpeta("compras.xlsx"));
    dialogos->respuestas_propuesta.push_back({en_carpeta("propuesta.txt")});

    ventana->btn_conciliar->click();
    ASSERT_TRUE(pendiente);
    // Events run while the job is held, so the checks see a settled state and not just the instant
    // after the click.
    dejar_correr(std::chrono::milliseconds(100));
    for (const QPushButton* b : {ventana->btn_procesar, ventana->btn_revisar, ventana->btn_conciliar}) {
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    }
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_FALSE(ventana->grab().isNull());

    // Hands the held job to the starter that the fixture uses by default, so from here on the run
    // ends as an ordinary one does.
    app::hilo_aparte(std::move(pendiente));
    ASSERT_TRUE(esperar_hasta([&] { return !ventanas_de_conciliacion(*ventana).isEmpty(); }));
    for (const QPushButton* b : {ventana->btn_procesar, ventana->btn_revisar, ventana->btn_conciliar}) {
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ConciliacionTest, PropuestaCanceladaNoHaceNada) {
    libro_y_propuesta(en_carpeta("compras.xlsx"), en_carpeta("propuesta.txt"));
    llenar(kRuc, kPeriodo, "", en_carpeta("compras.xlsx"));
    ASSERT_TRUE(conciliar({}));
    // Leaves time for a late box or window, which would otherwise appear only after the checks.
    dejar_correr(std::chrono::milliseconds(100));
    EXPECT_EQ(dialogos->aperturas_de_propuesta, 1);
    EXPECT_TRUE(cajas->vistas().empty());
    EXPECT_TRUE(ventanas_de_conciliacion(*ventana).isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// What cannot be reconciled says why, in the boxes of a review, and opens no window.
struct CasoRechazo {
    // Also becomes the suffix of the test's name, so it must be unique among the cases and made of
    // letters and digits.
    const char* nombre;
    QString registro;
    bool con_libro;
    QString ruc;
    std::string ruc_de_propuesta;  // empty: no proposal line, only its header
    Caja caja;
    // 0 when the refusal comes before the proposal is asked for, 1 when it comes after.
    int dialogos_de_propuesta;
};

void PrintTo(const CasoRechazo& c, std::ostream* os) { *os << c.nombre; }

class RechazoDeConciliacionTest : public ConciliacionTest,
                                  public ::testing::WithParamInterface<CasoRechazo> {};

TEST_P(RechazoDeConciliacionTest, LoDiceYNoAbreVentana) {
    const CasoRechazo& c = GetParam();
    // Without the workbook the form is still given its path, so the SinLibro case is about a file
    // that does not exist, not about an empty field.
    if (c.con_libro) libro_y_propuesta(en_carpeta("compras.xlsx"), en_carpeta("propuesta.txt"));
    escribir_texto(en_carpeta("otra.txt"),
                   kEncabezadoCompras + "\n" + linea_de_propuesta(123, "100", "18", "118",
                                                                  c.ruc_de_propuesta) + "\n");
    llenar(c.ruc, kPeriodo, "", en_carpeta("compras.xlsx"));
    ventana->combo->setCurrentText(c.registro);
    // In the cases refused before the dialog opens, this answer simply stays in the queue.
    ASSERT_TRUE(conciliar({en_carpeta("otra.txt")}));
    if (c.dialogos_de_propuesta > 0) {
        // After the dialog, the buttons may be usable again before the box has been recorded, so
        // the box is waited for on its own.
        ASSERT_TRUE(esperar_hasta([&] { return !cajas->vistas().empty(); }));
    }
    dejar_correr(std::chrono::milliseconds(200));  // a second box would show up here

    // Comparing whole vectors checks the number of boxes and each field of the box: icon, title,
    // text, no run window showing, the main window as its parent and OK as the only button.
    EXPECT_EQ(cajas->vistas(), std::vector<Caja>{c.caja});
    EXPECT_EQ(dialogos->aperturas_de_propuesta, c.dialogos_de_propuesta);
    EXPECT_TRUE(ventanas_de_conciliacion(*ventana).isEmpty());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// The expected dialog counts pin the order of the checks: a missing workbook and a register
// without a proposal are refused before asking for the file, whereas a short RUC and a proposal of
// another RUC are refused only after it was chosen.
INSTANTIATE_TEST_SUITE_P(
    Rechazos, RechazoDeConciliacionTest,
    ::testing::Values(
        CasoRechazo{"SinLibro", "Compras RCE", false, kRuc, kRuc.toStdString(),
                    advertencia("Atención", "Seleccione un archivo Excel válido."), 0},
        CasoRechazo{"RucCorto", "Compras RCE", true, "123", kRuc.toStdString(),
                    error("Error Crítico", "Error en el proceso: El RUC '123' es inválido. "
                                           "Debe tener exactamente 11 dígitos numéricos."),
                    1},
        CasoRechazo{"NoDomiciliados", "No domiciliados", true, kRuc, kRuc.toStdString(),
                    advertencia("Atención", "SUNAT no hace propuesta del registro 'No "
                                            "domiciliados': solo se concilian Compras RCE y "
                                            "Ventas RVIE."),
                    0},
        CasoRechazo{"PropuestaDeOtroRuc", "Compras RCE", true, kRuc, "20000000003",
                    advertencia("Atención",
                                "La propuesta (otra.txt, línea 2) es del RUC 20000000003 y el "
                                "periodo 202603, pero se indicó el RUC 20123456786 y el periodo "
                                "202603."),
                    1}),
    [](const ::testing::TestParamInfo<CasoRechazo>& caso) {
        return std::string(caso.param.nombre);
    });

// ---------------------------------------------------------------------------------------
// The window's table, filter and report.

// Shown in the reconciliation's order until the user sorts; Fila sorts as a number with the
// proposal-only finding last; the filter keeps one clase.
TEST_F(ConciliacionTest, OrdenYFiltroPorClase) {
    VentanaConciliacion* v = conciliada();
    ASSERT_NE(v, nullptr);
    QTableView* t = v->tabla_hallazgos;
    // Column 5 is Fila. Both findings of invoice 124 are in row 3, 126 is in row 4, and 125 has no
    // workbook row, hence the blank at the end.
    pulsar_encabezado(t, 5);
    EXPECT_EQ(columna_mostrada(t, 5), QStringList({"3", "3", "4", ""}));
    // A second click on the same header reverses the order, and the blank moves to the front with
    // it.
    pulsar_encabezado(t, 5);
    EXPECT_EQ(columna_mostrada(t, 5), QStringList({"", "4", "3", "3"}));

    QStringList clases;
    for (int i = 0; i < v->combo_clase->count(); ++i) clases << v->combo_clase->itemText(i);
    // The list offers clases without findings too: this pair has none under "anulado", which is
    // why that choice leaves no rows below.
    EXPECT_EQ(clases, QStringList({"Todas las clases", "solo-en-propuesta", "solo-en-libro",
                                   "diferencia", "anulado", "duplicado"}));
    v->combo_clase->setCurrentText("diferencia");
    // The descending sort is still in force; both rows tie on Fila 3 and must keep their original
    // order, igv before total.
    EXPECT_EQ(columna_mostrada(t, 8), QStringList({"igv", "total"}));
    v->combo_clase->setCurrentText("solo-en-propuesta");
    EXPECT_EQ(columna_mostrada(t, 4), QStringList({"125"}));
    v->combo_clase->setCurrentText("anulado");
    EXPECT_EQ(t->model()->rowCount(), 0);
    // Item 0 is "Todas las clases", which brings back the four findings.
    v->combo_clase->setCurrentIndex(0);
    EXPECT_EQ(t->model()->rowCount(), 4);
}

TEST_F(ConciliacionTest, GuardarInformeJuntoAlLibro) {
    VentanaConciliacion* v = conciliada();
    ASSERT_NE(v, nullptr);
    // Differs from the suggested name on purpose, so the test can tell the user's choice from the
    // suggestion.
    dialogos->respuestas_guardar.push_back(en_carpeta("elegido.xlsx"));
    ASSERT_EQ(v->btn_guardar->text(), "Guardar informe…");
    v->btn_guardar->click();

    EXPECT_EQ(dialogos->nombres_propuestos, QStringList{en_carpeta("compras_conciliacion.xlsx")});
    Caja exito = informacion("Éxito", "Informe guardado en:\n" + en_carpeta("elegido.xlsx"));
    // informacion() assumes the main window as the parent, but this box is not expected to belong
    // to it.
    exito.sobre_ventana = false;
    EXPECT_EQ(cajas->vistas(), std::vector<Caja>{exito});
    QFile informe(en_carpeta("elegido.xlsx"));
    ASSERT_TRUE(informe.open(QIODevice::ReadOnly));
    // An .xlsx is a ZIP container, and such files begin with these two letters; the report's
    // contents are not examined here.
    EXPECT_EQ(informe.read(2), "PK");
}

// The save dialog's «replace?» must not let the report destroy what was reconciled; a
// report that cannot be written says so as the review's does.
TEST_F(ConciliacionTest, GuardarSobreEntradasOEnCarpetaInexistenteLoDice) {
    VentanaConciliacion* v = conciliada();
    ASSERT_NE(v, nullptr);
    // The bytes from before the attempts, compared at the end to show that the workbook was left
    // as it was.
    const QByteArray libro = [&] {
        QFile f(en_carpeta("compras.xlsx"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    std::size_t vistas = 0;
    // The second path reaches the proposal through "./", which filePath keeps, so comparing the
    // paths as plain text would not recognize it. The third fails because its folder does not
    // exist.
    for (const QString& ruta : {en_carpeta("compras.xlsx"), en_carpeta("./propuesta.txt"),
                                en_carpeta("no_existe/informe.xlsx")}) {
        SCOPED_TRACE(ruta.toStdString());
        dialogos->respuestas_guardar.push_back(ruta);
        v->btn_guardar->click();
        // Exactly one new box per attempt; as an ASSERT it also stops the test before back() could
        // look at an earlier box or an empty list.
        ASSERT_EQ(cajas->vistas().size(), ++vistas);
        const Caja& caja = cajas->vistas().back();
        EXPECT_EQ(caja.icono, QMessageBox::Critical);
        EXPECT_EQ(caja.titulo, "Error");
        EXPECT_TRUE(caja.texto.startsWith("No se pudo guardar el informe: "))
            << caja.texto.toStdString();
    }
    QFile f(en_carpeta("compras.xlsx"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), libro);
    // The listing includes folders, so neither a leftover partial report nor a newly created
    // no_existe may remain.
    EXPECT_EQ(archivos(), QStringList({"compras.xlsx", "propuesta.txt"}));
}

}  // namespace
}  // namespace kestravo::test
